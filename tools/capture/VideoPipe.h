// Frames piped to ffmpeg, which encodes them and muxes in the music, with codecs the file's
// container holds (VideoCodecs).
// ffmpeg is started directly (no shell), so file names are passed as they are. Its error
// output is collected (and passed on to ours): ffmpeg can report a failed write, such as a
// full disk, and still exit with status 0, so finish also looks at what it said and at the
// file it wrote.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

// ffmpeg's arguments for a video file, from its name's extension (any case): .mp4, .m4v and
// .mov get H.264 and AAC with the index at the front (-movflags +faststart, so a player can
// start before the whole file is there), .mkv H.264 and AAC, .webm VP9 and Opus.
struct VideoCodecs {
    std::vector<std::string> video;
    std::vector<std::string> audio;
    std::vector<std::string> container;

    // False, with the reason in error, for a name with any other extension.
    static bool forFile(const std::string& output, VideoCodecs& codecs, std::string& error);
};

class VideoPipe {
public:
    VideoPipe() = default;
    // Closes the pipe and waits for ffmpeg.
    ~VideoPipe();
    VideoPipe(const VideoPipe&) = delete;
    VideoPipe& operator=(const VideoPipe&) = delete;

    // The ffmpeg executable on PATH, or an empty text.
    static std::string findFfmpeg();

    // Starts ffmpeg for width x height RGB frames at fps, the music from audioStart seconds
    // on, writing output. False when ffmpeg cannot be started.
    bool start(const std::string& ffmpeg, int width, int height, int fps, const std::string& music,
               double audioStart, const std::string& output);
    // One frame, rows top to bottom. False when ffmpeg stopped taking frames.
    bool write(const uint8_t* rgb);
    // Closes the pipe and waits for ffmpeg. True only when ffmpeg exited with status 0 and
    // reported no error, and, when the output is a regular file, it is not empty and (where
    // ffprobe is installed) readable as a video. Otherwise failure() says why.
    bool finish();
    const std::string& failure() const { return failure_; }

private:
    // Reads what ffmpeg has written to its error output so far (all of it, up to its end,
    // when wait is set) and passes it on to our standard error.
    void drainErrors(bool wait);
    bool outputLooksWhole();

    int fd_ = -1;
    int errorFd_ = -1;
    pid_t child_ = -1;
    std::size_t frameBytes_ = 0;
    std::string ffmpeg_;
    std::string output_;
    std::string errors_;
    std::string failure_;
};
