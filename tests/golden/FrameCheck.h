// Frames rendered by the capture tool into a folder of their own, and the check of a rendered
// frame against its reference picture by the golden rule (FrameMatch.h). A frame that breaks
// the rule is kept where it was rendered, with a difference picture beside it
// (NAME-difference.png: black where a pixel keeps the tolerance, the pixel's largest channel
// difference as grey, at least 128, where it does not), and the failure says where both are.
// A folder whose frames all passed is removed with what is left in it.
#pragma once

#include <string>
#include <vector>

class CaptureFolder {
public:
    // Makes TMPDIR/golden-NAME-XXXXXX.
    explicit CaptureFolder(const std::string& name);
    ~CaptureFolder();
    CaptureFolder(const CaptureFolder&) = delete;
    CaptureFolder& operator=(const CaptureFolder&) = delete;

    // Runs velorin-capture with the arguments and --out FOLDER; true when it exits with 0.
    bool capture(std::vector<std::string> args) const;
    const std::string& path() const { return path_; }
    // Checks FOLDER/NAME against the reference picture: an empty text when the rule holds (the
    // frame is then removed), otherwise what broke it and where the frame and its difference
    // picture are.
    std::string check(const std::string& name, const std::string& referencePath);
    // For scripts/update-golden-frames: copies FOLDER/NAME over the reference picture when the
    // reference is missing or the frame breaks the rule against it, and says so (an empty text
    // when the reference stays); false when the frame is missing or cannot be copied.
    bool update(const std::string& name, const std::string& referencePath, std::string& said);

private:
    std::string path_;
    bool failed_ = false;
};
