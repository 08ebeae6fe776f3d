// Dialog resource 102 as the layer receives it: caption, font, size, styles, and which
// controls are hidden, disabled and unsorted drop-down lists.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shell/DialogResource.h"

namespace {

// Checks the setup dialog's template as plain data, without opening a dialog. The tests walk the
// controls of SetupDialogTemplate and compare styles, kinds, texts and places with fixed values;
// the last one registers the resource and looks it up again. Key names a control in the compared
// sets by its id, or by its text for labels, which share the id IDC_STATIC; such a label must have
// a text, since a null one cannot become a string.
std::string Key(const Win32DialogControl& control) {
    return control.id == IDC_STATIC ? std::string(control.text) : std::to_string(control.id);
}

TEST(DialogResource, SetupDialogFrame) {
    const Win32DialogTemplate& dialog = SetupDialogTemplate();
    EXPECT_STREQ(dialog.caption, "Velorin");
    EXPECT_STREQ(dialog.fontName, "MS Sans Serif");
    EXPECT_EQ(dialog.fontPointSize, 8);
    EXPECT_EQ(dialog.width, 186);
    EXPECT_EQ(dialog.height, 244);
    const DWORD wanted = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    // Masked, so the template may carry further style bits without failing here.
    EXPECT_EQ(dialog.style & wanted, wanted);
    EXPECT_EQ(dialog.controls.size(), 23u);
}

TEST(DialogResource, HiddenDisabledAndListControls) {
    std::set<std::string> hidden;
    std::set<std::string> disabled;
    std::set<std::string> lists;
    for (const Win32DialogControl& control : SetupDialogTemplate().controls) {
        // Hidden means that the visible bit is absent, while disabled means that its bit is
        // present.
        if ((control.style & WS_VISIBLE) == 0) {
            hidden.insert(Key(control));
        }
        if ((control.style & WS_DISABLED) != 0) {
            disabled.insert(Key(control));
        }
        if (control.kind == Win32ControlKind::DropDownList) {
            lists.insert(Key(control));
            // CBS_DROPDOWNLIST spans two bits, so the masked value is compared whole; a test for
            // non-zero would also accept other combo box styles.
            EXPECT_EQ(control.style & (CBS_DROPDOWNLIST | CBS_NOINTEGRALHEIGHT),
                      CBS_DROPDOWNLIST | CBS_NOINTEGRALHEIGHT);
        }
    }
    EXPECT_EQ(hidden, (std::set<std::string>{"Color Depth", "1027", "1028", "1022", "1024"}));
    EXPECT_EQ(disabled, (std::set<std::string>{"1016", "1025"}));
    // 1016 and 1025 are in the disabled set as well: lists that start out refusing the user.
    EXPECT_EQ(lists,
              (std::set<std::string>{"1015", "1016", "1019", "1020", "1023", "1025", "1026"}));
}

TEST(DialogResource, PlacesOfNamedControls) {
    struct Place {
        int id;
        Win32ControlKind kind;
        const char* text;
        short x, y, width, height;
    };
    const Place places[] = {
        {IDOK, Win32ControlKind::DefaultPushButton, "OK", 75, 223, 50, 14},
        {IDCANCEL, Win32ControlKind::PushButton, "Cancel", 129, 223, 50, 14},
        {kWindowedCheck, Win32ControlKind::CheckBox, "Windowed", 15, 69, 62, 8},
        {kResolutionList, Win32ControlKind::DropDownList, nullptr, 15, 53, 103, 82},
        {kSoundDeviceList, Win32ControlKind::DropDownList, nullptr, 15, 135, 154, 32},
        {kChannelsList, Win32ControlKind::DropDownList, nullptr, 128, 186, 41, 39},
        {kNoSoundCheck, Win32ControlKind::CheckBox, "No Sound", 15, 191, 48, 10},
        {kColorDepth32Radio, Win32ControlKind::RadioButton, "32 Bit", 129, 65, 34, 10},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.id);
        const Win32DialogControl* found = nullptr;
        for (const Win32DialogControl& control : SetupDialogTemplate().controls) {
            if (control.id == place.id) {
                found = &control;
            }
        }
        // Ends the whole test and not just this place, because found is dereferenced below.
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->kind, place.kind);
        // Lists have no text. A null is turned into an empty string on both sides, as building a
        // std::string from a null pointer is undefined.
        EXPECT_EQ(found->text == nullptr ? std::string() : std::string(found->text),
                  place.text == nullptr ? std::string() : std::string(place.text));
        EXPECT_EQ(found->x, place.x);
        EXPECT_EQ(found->y, place.y);
        EXPECT_EQ(found->width, place.width);
        EXPECT_EQ(found->height, place.height);
    }
}

TEST(DialogResource, RegisteredUnderTheProgramModule) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    ASSERT_TRUE(RegisterDialogResources(instance));
    // The lookup must use the same module handle and number as the registration. Contents are
    // compared and not addresses, so the test does not depend on whether the layer keeps its own
    // copy.
    const Win32DialogTemplate* found =
        Win32FindDialogTemplate(instance, MAKEINTRESOURCEA(kSetupDialogResource));
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->caption, "Velorin");
    EXPECT_EQ(found->controls.size(), SetupDialogTemplate().controls.size());
}

} // namespace
