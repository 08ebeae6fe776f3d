// The music library layer: the flat calls the sound module makes to open an output device,
// stream a music file, read its position and its spectrum. Written over SDL2 audio (output,
// device list), libsndfile (decoding) and kissfft (spectrum, FftAnalyser.h).
//
// clang-format off
// | Call                      | What it does here                                    | Fidelity
// |---------------------------|------------------------------------------------------|---------------------------
// | BASS_GetVersion           | 0x00080001                                           | constant
// | BASS_GetDeviceDescription | SDL output devices in SDL's order, else its default | names kept while loaded
// | BASS_Init / BASS_Free     | start SDL audio, open / close the device, stop it    | rate, mono, 8-bit honoured
// | BASS_GetInfo              | capability flags and rate range of the open device   | DirectSound-style bits
// | BASS_StreamCreateFile     | a libsndfile stream: WAV, FLAC, Ogg, Opus, MP3       | 16-bit stream format
// | BASS_ChannelSetSync       | end-of-stream sync: posted message or callback       | SYNC_END only
// | BASS_Start                | starts the output (silence until a stream plays)     | full
// | BASS_StreamPlay           | starts a stream from the next frame handed out       | flush = from the start
// | BASS_ChannelGetPosition   | bytes of the stream's format played by the clock     | monotonic, see below
// | BASS_ChannelBytes2Seconds | bytes / (rate x channels x 2)                        | full
// | BASS_ChannelGetData       | FFT1024 only: 512 magnitudes (FftAnalyser.h)         | Hann, centred sine = 1.0
// | BASS_ErrorGetCode         | error of the last call (0 = success)                 | numbers below
// clang-format on
//
// Every call except BASS_GetVersion and BASS_ErrorGetCode sets the last error, 0 on success,
// so the number stays readable until the next call. All calls come from one thread; decoding,
// mixing and end syncs run on the output's pump thread.
//
// Position: the open device keeps a clock, the frames of its rate since BASS_Start counted
// from the wall clock, and a stream's position is that clock since the stream started to
// play, never past the frames it has handed out, so it never runs ahead of real time on any
// device. Frames are handed to the device ahead of the clock by a bounded amount (about
// 0.1 s), from a thread of the layer's own, so a device that takes them faster than real
// time (ALSA's null device) is fed no faster. A device that stops taking frames (its server
// gone, unplugged) is reported once on standard error as lost; the clock goes on, streams
// end and their end syncs fire on time. The clock is converted to frames of the stream's own
// rate and to bytes of its 16-bit format. When the stream ends the position stays at its
// exact length. A stream with BASS_STREAM_AUTOFREE releases its decoder when it ends, but its
// handle keeps answering position and spectrum calls until BASS_Free, so the clock never
// jumps while the end message travels.
//
// The no-sound device (-2) has no output: frames are handed out and discarded on the same
// clock, so streams play, advance and end exactly as on a device. Tests can replace SDL with
// a null backend whose clock moves only when told to, its device taking frames or not
// (BassTesting.h).
#pragma once

#include <cstdint>

#include "common/SystemServices.h"

using QWORD = uint64_t;
using HSTREAM = DWORD;
using HSYNC = DWORD;

// BASS_Init flags.
constexpr DWORD BASS_DEVICE_8BITS = 1;
constexpr DWORD BASS_DEVICE_MONO = 2;

// Devices that are not list indices.
constexpr int kBassDefaultDevice = -1;
constexpr int kBassNoSoundDevice = -2;

// Stream flags.
constexpr DWORD BASS_MP3_SETPOS = 0x20000;      // exact seeking (always exact here)
constexpr DWORD BASS_STREAM_AUTOFREE = 0x40000; // release the decoder at the end

// Sync types.
constexpr DWORD BASS_SYNC_END = 2;
constexpr DWORD BASS_SYNC_MESSAGE = 0x20000000; // post a window message instead of a call

// BASS_ChannelGetData.
constexpr DWORD BASS_DATA_FFT1024 = 0x80000001;

// Capability bits of BASS_INFO.flags.
constexpr DWORD DSCAPS_EMULDRIVER = 0x20;
constexpr DWORD DSCAPS_SECONDARYMONO = 0x100;
constexpr DWORD DSCAPS_SECONDARYSTEREO = 0x200;
constexpr DWORD DSCAPS_SECONDARY8BIT = 0x400;
constexpr DWORD DSCAPS_SECONDARY16BIT = 0x800;

// Error numbers.
constexpr DWORD BASS_OK = 0;
constexpr DWORD BASS_ERROR_MEM = 1;      // out of memory
constexpr DWORD BASS_ERROR_FILEOPEN = 2; // the file is missing or cannot be read
constexpr DWORD BASS_ERROR_DRIVER = 3;   // the device cannot be opened
constexpr DWORD BASS_ERROR_HANDLE = 5;   // no such stream (or it was freed)
constexpr DWORD BASS_ERROR_FORMAT = 6;   // format not supported (also: file not decodable)
constexpr DWORD BASS_ERROR_INIT = 8;     // BASS_Init has not succeeded
constexpr DWORD BASS_ERROR_ALREADY = 14; // BASS_Init was already called
constexpr DWORD BASS_ERROR_ILLPARAM = 20;
constexpr DWORD BASS_ERROR_NO3D = 21;
constexpr DWORD BASS_ERROR_DEVICE = 23; // no device with that number
constexpr DWORD BASS_ERROR_FREQ = 25;   // rate outside minrate..maxrate

// The rates a device accepts.
constexpr DWORD kBassMinRate = 4000;
constexpr DWORD kBassMaxRate = 192000;

// What BASS_GetInfo reports; size must be 56 on entry.
struct BASS_INFO {
    DWORD size;      // sizeof(BASS_INFO)
    DWORD flags;     // DSCAPS_ bits
    DWORD minrate;   // lowest rate BASS_Init accepts
    DWORD maxrate;   // highest rate
    DWORD freq;      // the rate the device was opened with
    DWORD chans;     // output channels (1 or 2)
    DWORD bits;      // output sample width (8 or 16)
    DWORD latency;   // milliseconds of one device buffer
    DWORD initflags; // the flags given to BASS_Init
    DWORD reserved[5];
};
static_assert(sizeof(BASS_INFO) == 56, "BASS_INFO is 56 bytes");

// Called on the output's pump thread when a sync without BASS_SYNC_MESSAGE fires.
using SYNCPROC = void (*)(HSYNC sync, DWORD channel, DWORD data, DWORD user);

// 0x00080001.
DWORD BASS_GetVersion();

// The description of output device i (0, 1, ...), or null past the end (error 23). The text
// belongs to the layer and stays valid while the program runs. The list is read from SDL at
// the first call (SDL audio runs for that call only) and does not change afterwards. When SDL
// names no output device, the list holds one entry, "Default output": SDL's default device,
// which BASS_Init may still open.
const char* BASS_GetDeviceDescription(int device);

// Opens device (a list index, kBassDefaultDevice or kBassNoSoundDevice) at freq Hz with
// BASS_DEVICE_ flags; window receives the messages of BASS_SYNC_MESSAGE syncs. Output stays
// paused until BASS_Start. FALSE with 14 (already open), 23 (no such device), 25 (rate out
// of range), 3 (the device would not open), 1.
BOOL BASS_Init(int device, DWORD freq, DWORD flags, HWND window);

// Fills info (size must be 56, else 20) for the open device. FALSE with 8 when none is open.
BOOL BASS_GetInfo(BASS_INFO* info);

// Closes the device, frees every stream and stops SDL audio. FALSE with 8 when nothing was
// open.
BOOL BASS_Free();

// A stream of a music file: the file at path file when mem is FALSE, else length bytes at
// file + offset in memory (copied, so the caller may free them at once). For a path, offset
// and length select part of the file (length 0 = to its end). 0 on failure: 8 (no device),
// 2 (missing, not a regular file, or unreadable), 6 (not a decodable music file, or more than
// 8 channels), 20 (memory without bytes), 1.
HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, DWORD offset, DWORD length, DWORD flags);

// Arms a sync on the stream. type BASS_SYNC_END | BASS_SYNC_MESSAGE posts message procOrMessage
// (wParam = the stream, lParam = user) to the BASS_Init window when the device has played the
// stream's last frame; without BASS_SYNC_MESSAGE, procOrMessage is a SYNCPROC to call. param is
// unused for the end sync. 0 on failure: 5 (no stream), 20 (other sync types).
HSYNC BASS_ChannelSetSync(DWORD handle, DWORD type, QWORD param, uintptr_t procOrMessage,
                          DWORD user);

// Starts (unpauses) the output. FALSE with 8 when no device is open.
BOOL BASS_Start();

// Starts the stream; flush restarts it from the beginning. Playing an already playing stream
// succeeds and changes nothing. FALSE with 5 (no stream, or an auto-freed stream that ended).
BOOL BASS_StreamPlay(HSTREAM handle, BOOL flush, DWORD flags);

// Bytes played, in the stream's format; (QWORD)-1 with 5 when there is no such stream.
QWORD BASS_ChannelGetPosition(DWORD handle);

// bytes converted to seconds of the stream's format; -1 with 5 for no such stream.
float BASS_ChannelBytes2Seconds(DWORD handle, QWORD bytes);

// With BASS_DATA_FFT1024: writes 512 floats (FftAnalyser.h) of the mono mix of the 1024 frames
// that end at the current position and returns 2048 (bytes written). Frames before the start
// count as silence; after the end, or before play, the values are those of silence. Other
// requests: (DWORD)-1 with 20. (DWORD)-1 with 5 for no such stream.
DWORD BASS_ChannelGetData(DWORD handle, void* buffer, DWORD length);

// The error number of the last call.
DWORD BASS_ErrorGetCode();
