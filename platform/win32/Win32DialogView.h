// What shows a dialog's control model to a user: told of every change the dialog procedure
// makes to a control, by the control's index in the template. The headless run has no view.
#pragma once

#include <cstddef>

class Win32DialogView {
public:
    virtual ~Win32DialogView() = default;
    // A drop-down list got a new last entry.
    virtual void itemAdded(std::size_t control) = 0;
    // A drop-down list's selected entry changed (it may now have none).
    virtual void selectionChanged(std::size_t control) = 0;
    // A check box or radio button was checked or unchecked.
    virtual void checkChanged(std::size_t control) = 0;
    // A control was enabled or disabled.
    virtual void enabledChanged(std::size_t control) = 0;
};
