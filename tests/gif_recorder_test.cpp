// GIF recordings decoded again with giflib: every frame shows the picture of its time, frames
// last at least 2/100 s and their delays add up to the ticks' time, unchanged pictures merge,
// only frames in other colours carry a colour table, and the area and scale hold.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "extras/gif_recorder.hpp"
#include "pc/rgb_image.hpp"

namespace biosrt {
namespace {

struct DecodedFrame {
    RgbImage picture;  // the whole GIF as it shows after this frame
    // In hundredths of a second, the unit of GIF delays.
    int delay = 0;
    // True when the frame has a local colour table instead of using the one shared by the whole
    // file.
    bool own_colours = false;
};

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<DecodedFrame> frames;
    int hundredths() const {
        int sum = 0;
        for (const DecodedFrame& frame : frames) {
            sum += frame.delay;
        }
        return sum;
    }
};

// The reading position in the bytes, handed to giflib as its user data. It borrows the vector,
// which must outlive the decoding.
struct Input {
    const std::vector<uint8_t>* bytes;
    std::size_t at = 0;
};

int read_bytes(GifFileType* gif, GifByteType* out, int length) {
    auto* input = static_cast<Input*>(gif->UserData);
    // Near the end fewer bytes are left than giflib asks for. The count is cut to what remains and
    // returned, so a short file shows up as a short read.
    const std::size_t n =
        std::min(static_cast<std::size_t>(length), input->bytes->size() - input->at);
    std::memcpy(out, input->bytes->data() + input->at, n);
    input->at += n;
    return static_cast<int>(n);
}

Decoded decode(const std::vector<uint8_t>& bytes) {
    Decoded decoded;
    Input input{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&input, read_bytes, &error);
    EXPECT_NE(gif, nullptr);
    // The expectation above records the failure but does not stop the function, so a null handle
    // has to be left here.
    if (gif == nullptr) {
        return decoded;
    }
    EXPECT_EQ(DGifSlurp(gif), GIF_OK);
    decoded.width = gif->SWidth;
    decoded.height = gif->SHeight;
    // One canvas serves all frames: a frame may cover just part of the picture, and what it leaves
    // alone must still show the frames before.
    RgbImage canvas(gif->SWidth, gif->SHeight);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        const GifImageDesc& desc = image.ImageDesc;
        // A local table takes precedence over the shared one.
        const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
        for (int y = 0; y < desc.Height; ++y) {
            for (int x = 0; x < desc.Width; ++x) {
                const GifColorType& c = map->Colors[image.RasterBits[y * desc.Width + x]];
                canvas.at(desc.Left + x, desc.Top + y) = {c.Red, c.Green, c.Blue};
            }
        }
        GraphicsControlBlock control{};
        EXPECT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK);
        // Painting each frame over the last is right only while frames are left in place, so any
        // other disposal fails.
        EXPECT_EQ(control.DisposalMode, DISPOSE_DO_NOT);
        decoded.frames.push_back({canvas, control.DelayTime, desc.ColorMap != nullptr});
    }
    DGifCloseFile(gif, &error);
    return decoded;
}

// A screen whose picture area (layout 0) shows `mark` at column `x`, over grey.
struct Scene {
    HostScreen screen{};
    HostColourTable colours{};
    Scene() {
        // Intensities run from 0 to 63. All 256 entries differ, so a wrong index shows as a wrong
        // colour: entry 200 is {50, 13, 8} and entry 7 is {1, 62, 7}.
        for (int i = 0; i < 256; ++i) {
            colours[i] = {static_cast<uint8_t>(i / 4), static_cast<uint8_t>(63 - i / 4),
                          static_cast<uint8_t>(i % 64)};
        }
    }
    Scene& show(int x, uint8_t mark = 200) {
        // Filling the whole screen first removes the mark of an earlier call, so one scene can
        // serve for many pictures.
        screen.fill(7);
        for (int y = 28; y < 28 + 144; ++y) {
            screen[y * kHostWidth + 48 + x] = mark;
        }
        return *this;
    }
    // The colour as the GIF should hold it, widened from 6 to 8 bits per channel.
    Rgb rgb(uint8_t index) const {
        const HostColour& c = colours[index];
        return {widen_intensity(c.red), widen_intensity(c.green), widen_intensity(c.blue)};
    }
};

TEST(GifRecorderTest, APictureEveryTickBecomesFramesOfAtLeastTwoHundredthsTrueToTheTicks) {
    for (const int ticks : {1, 2, 3, 10, 71, 700, 1500}) {
        SCOPED_TRACE(ticks);
        GifRecorder recorder({});
        Scene scene;
        for (int t = 0; t < ticks; ++t) {
            // The mark moves one column per tick and starts again after 224, so neighbouring ticks
            // never share a picture.
            recorder.add(scene.show(t % 224).screen, scene.colours, 0);
        }
        const Decoded gif = decode(recorder.finish());
        ASSERT_FALSE(gif.frames.empty());
        EXPECT_EQ(gif.width, 224);
        EXPECT_EQ(gif.height, 144);
        // At 70.086 ticks a second, 71 ticks last 101.3 hundredths, so 101. One tick rounds to 1,
        // which the next line raises to the shortest delay.
        const int true_time = static_cast<int>(std::lround(ticks * 100 / 70.086));
        EXPECT_EQ(gif.hundredths(), std::max(true_time, kMinGifDelay));
        // A frame ends where a tick begins; it shows the picture of the tick before that
        // one, the last it was given. The last frame may take the one tick after it too.
        const auto tick_time = [](int t) { return std::lround(t * 100 / 70.086); };
        int ends = 0;
        int tick = 0;
        for (std::size_t i = 0; i < gif.frames.size(); ++i) {
            const DecodedFrame& frame = gif.frames[i];
            EXPECT_GE(frame.delay, kMinGifDelay);
            EXPECT_LE(frame.delay, i + 1 < gif.frames.size() ? 3 : 4);
            ends += frame.delay;
            // Finds the first tick that does not begin before the frame's end. Ticks 0, 1 and 2
            // begin at 0, 1 and 3, so a first frame of 3 hundredths stops at tick 2 and shows tick
            // 1.
            while (tick < ticks && tick_time(tick) < ends) {
                ++tick;
            }
            const int shown = i + 1 < gif.frames.size() ? tick - 1 : ticks - 1;
            ASSERT_EQ(frame.picture.at(shown % 224, 0), scene.rgb(200)) << "frame " << i;
            // The next column is where the following tick puts its mark; grey there proves the
            // frame does not show a later picture.
            ASSERT_EQ(frame.picture.at((shown + 1) % 224, 0), scene.rgb(7)) << "frame " << i;
        }
    }
}

TEST(GifRecorderTest, UnchangedPicturesMergeIntoTheFrameBefore) {
    GifRecorder recorder({});
    Scene scene;
    // 100 ticks of one picture, then 50 of another, then the first again for 30.
    for (int t = 0; t < 180; ++t) {
        recorder.add(scene.show(t < 100 || t >= 150 ? 3 : 90).screen, scene.colours, 0);
    }
    const Decoded gif = decode(recorder.finish());
    ASSERT_EQ(gif.frames.size(), 3u);
    // The ends fall at 100, 150 and 180 ticks, which round to 143, 214 and 257 hundredths. Each
    // delay is the difference of two such times, so rounding does not add up.
    EXPECT_EQ(gif.frames[0].delay, 143);  // 100 ticks
    EXPECT_EQ(gif.frames[1].delay, 214 - 143);
    EXPECT_EQ(gif.frames[2].delay, 257 - 214);
    EXPECT_EQ(gif.frames[1].picture.at(90, 0), scene.rgb(200));
    // The old mark must be painted over, since the earlier frame is left in place beneath this
    // one.
    EXPECT_EQ(gif.frames[1].picture.at(3, 0), scene.rgb(7));
    EXPECT_EQ(gif.frames[2].picture.at(3, 0), scene.rgb(200));

    // Tick 7 lasts from 10/100 s to 11/100 s as the ticks' times round: a picture of its own
    // there is dropped, and the two around it, alike, are one frame.
    GifRecorder flicker({});
    for (int t = 0; t < 20; ++t) {
        flicker.add(scene.show(t == 7 ? 50 : 3).screen, scene.colours, 0);
    }
    const Decoded merged = decode(flicker.finish());
    ASSERT_EQ(merged.frames.size(), 1u);
    // All 20 ticks count, the dropped one included: 28.5 hundredths, rounded to 29.
    EXPECT_EQ(merged.frames[0].delay, 29);
    EXPECT_EQ(merged.frames[0].picture.at(50, 0), scene.rgb(7));
}

TEST(GifRecorderTest, OnlyFramesInOtherColoursThanTheFirstCarryAColourTable) {
    GifRecorder recorder({});
    Scene scene;
    HostColourTable darker = scene.colours;
    // The pixels stay the same throughout this test; the colour of the mark is all that changes.
    darker[200] = {10, 10, 10};
    const HostColourTable* tables[] = {&scene.colours, &scene.colours, &darker, &darker,
                                       &scene.colours};
    for (const HostColourTable* table : tables) {
        for (int t = 0; t < 5; ++t) {
            recorder.add(scene.show(20).screen, *table, 0);
        }
    }
    const Decoded gif = decode(recorder.finish());
    // The five runs of five ticks join into 10, 10 and 5 ticks.
    ASSERT_EQ(gif.frames.size(), 3u) << "a changed colour is a changed picture";
    EXPECT_FALSE(gif.frames[0].own_colours);
    EXPECT_TRUE(gif.frames[1].own_colours);
    // The third frame is back in the colours of the first, so the shared table serves it again.
    EXPECT_FALSE(gif.frames[2].own_colours);
    EXPECT_EQ(gif.frames[1].picture.at(20, 100), (Rgb{40, 40, 40}));
    EXPECT_EQ(gif.frames[2].picture.at(20, 100), scene.rgb(200));
}

TEST(GifRecorderTest, TheAreaAndTheScaleSetTheSizeAndPixelsAreRepeated) {
    Scene scene;
    scene.show(5);
    struct Case {
        GifArea area;
        int scale;
        uint16_t layout;
        int width;
        int height;
    };
    // The sizes are area times scale: 224x144 by 3 is 672x432, and layout 2, 288x144 by 2, is
    // 576x288.
    for (const Case c :
         {Case{GifArea::screen, 1, 0, 320, 200}, Case{GifArea::picture, 3, 0, 672, 432},
          Case{GifArea::picture, 1, 1, 144, 196}, Case{GifArea::picture, 2, 2, 576, 288}}) {
        GifRecorder recorder({c.area, c.scale});
        recorder.add(scene.screen, scene.colours, c.layout);
        const Decoded gif = decode(recorder.finish());
        ASSERT_EQ(gif.frames.size(), 1u);
        EXPECT_EQ(gif.width, c.width);
        EXPECT_EQ(gif.height, c.height);
        EXPECT_EQ(gif.frames[0].delay, kMinGifDelay) << "one tick, made as long as a frame can be";
    }
    GifRecorder scaled({GifArea::picture, 3});
    scaled.add(scene.screen, scene.colours, 0);
    const Decoded gif = decode(scaled.finish());
    // At scale 3, source column 5 fills output columns 15 to 17. The range covers columns 4 to 6
    // and two source rows, so both edges of the mark are checked.
    for (int y = 0; y < 6; ++y) {
        for (int x = 12; x < 21; ++x) {
            EXPECT_EQ(gif.frames[0].picture.at(x, y), scene.rgb(x / 3 == 5 ? 200 : 7)) << x;
        }
    }
}

TEST(GifRecorderTest, APictureLongerThanADelayHoldsIsWrittenAgainAndNothingAddedIsNoGif) {
    GifRecorder recorder({});
    Scene scene;
    scene.show(0);
    for (int t = 0; t < 50'000; ++t) {
        recorder.add(scene.screen, scene.colours, 0);
    }
    const Decoded gif = decode(recorder.finish());
    ASSERT_EQ(gif.frames.size(), 2u);
    // A GIF delay is a 16-bit field. The 50,000 ticks last 71,341 hundredths, so the first frame
    // takes 65,535 and the second the remaining 5,806.
    EXPECT_EQ(gif.frames[0].delay, 0xFFFF);
    EXPECT_EQ(gif.hundredths(), std::lround(50'000 * 100 / 70.086));

    // Without a single picture the result is no bytes at all, not a GIF without frames.
    EXPECT_TRUE(GifRecorder({}).finish().empty());
}

}  // namespace
}  // namespace biosrt
