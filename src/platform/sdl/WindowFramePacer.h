#pragma once
// Paces the frames of an interactive window. With working vsync the swap itself waits for the display
// and the pacer does nothing. Without vsync, or when the driver accepts vsync but its swap returns at
// once (a virtual X server, some remote desktops), the pacer makes up the rest of the display period
// with a sleep, so the game never spins a core at thousands of frames per second.
namespace platform::sdl {

class WindowFramePacer {
public:
    // After this many frames in a row that finished in under half the period, vsync is taken to be absent.
    static constexpr int kFastFramesToDistrust = 30;

    // A display that reports no refresh rate is paced at 60 Hz.
    WindowFramePacer(bool vsync, int refreshHz);

    // Takes how long the last frame took (work and swap, in seconds); returns how long to sleep now.
    double AfterFrame(double frameSeconds);
    bool limiting() const { return limiting_; }
    double period() const { return period_; }

private:
    double period_;
    bool limiting_;
    int fastFrames_ = 0;
};

}  // namespace platform::sdl
