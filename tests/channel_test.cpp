// The channel between a window and its program: messages arrive whole and in order over the
// socket pair, however large their payload, the end of the other side is seen, and each
// payload's words come back as they went or not at all.
#include "backends/channel/channel.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "backends/channel/program_session.hpp"
#include "backends/channel/shared_picture.hpp"
#include "backends/channel/view_payload.hpp"

namespace biosrt {
namespace {

struct Pair {
    // Uses EXPECT because gtest's ASSERT macros return from the function and cannot be used in a
    // constructor. Each descriptor passes to a Channel, and replacing that Channel closes it.
    Pair() {
        int window_end = -1;
        int program_end = -1;
        EXPECT_TRUE(make_channel_pair(window_end, program_end));
        window = Channel(window_end);
        program = Channel(program_end);
    }
    Channel window;
    Channel program;
};

TEST(ChannelTest, MessagesArriveWholeAndInOrder) {
    Pair pair;
    const std::vector<uint8_t> keys = {0x12, 0x92};
    // 3 MiB, with bytes i*7 modulo 256 (index 37 gives 259, so 3). Neighbouring bytes differ, so a
    // piece lost or put in the wrong place shows up in the comparison.
    std::vector<uint8_t> big(3 << 20);
    for (std::size_t i = 0; i < big.size(); ++i) {
        big[i] = static_cast<uint8_t>(i * 7);
    }
    // The large one fills the socket's buffer: it goes while the other side reads.
    std::thread sender([&] {
        EXPECT_TRUE(pair.program.send(Message::retrace, 42, kProgramCapturing, keys));
        EXPECT_TRUE(pair.program.send(Message::views, 0, 0, big));
        EXPECT_TRUE(pair.program.send_text(Message::text, "done", 7));
    });
    // The same envelope is reused for each receive, so the checks also show that a message
    // replaces the payload of the one before it.
    Envelope message;
    ASSERT_TRUE(pair.window.receive(message));
    EXPECT_EQ(message.kind, Message::retrace);
    EXPECT_EQ(message.value, 42u);
    EXPECT_EQ(message.flags, kProgramCapturing);
    EXPECT_EQ(message.payload, keys);
    ASSERT_TRUE(pair.window.receive(message));
    EXPECT_EQ(message.kind, Message::views);
    EXPECT_EQ(message.payload, big);
    ASSERT_TRUE(pair.window.receive(message));
    EXPECT_EQ(message.payload_text(), "done");
    EXPECT_EQ(message.value, 7u);
    // Joined before the last check, so that all sends are over and a quiet channel really means
    // nothing is left. The thread also uses locals of this test by reference.
    sender.join();
    EXPECT_FALSE(pair.window.readable(0)) << "nothing more came";
}

TEST(ChannelTest, TheEndOfTheOtherSideIsSeenBothWays) {
    Pair pair;
    // Assigning an empty Channel closes the program's end, as if that process had gone.
    pair.program = Channel();
    // The end of the stream counts as readable, so a caller learns of it only when receive() then
    // returns false.
    EXPECT_TRUE(pair.window.readable(0));
    Envelope message;
    EXPECT_FALSE(pair.window.receive(message));
    EXPECT_FALSE(pair.window.send(Message::go)) << "a send to nobody fails, no SIGPIPE";
    EXPECT_FALSE(Channel().send(Message::go));
}

TEST(ChannelTest, TheSharedPictureIsOneMemoryOnBothSides) {
    std::optional<SharedPicture> window = SharedPicture::create();
    ASSERT_TRUE(window);
    // dup gives the second side a descriptor of its own, so the two mappings do not share one
    // descriptor to close.
    std::optional<SharedPicture> program = SharedPicture::map(dup(window->fd()));
    ASSERT_TRUE(program);
    program->memory().screen[321] = 0x4F;
    program->memory().colours[0x4F] = {63, 1, 2};
    EXPECT_EQ(window->memory().screen[321], 0x4F);
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(window->memory().colours[0x4F], (HostColour{63, 1, 2}));
}

TEST(ChannelTest, ViewsComeBackAsTheyWentWithTheStatusLine) {
    StateViewImages images;
    images[1] = RgbImage(3, 2, Rgb{1, 2, 3});
    // The last pixel of a 3 by 2 image, unlike the rest, so a mix-up of rows and columns would be
    // noticed.
    images[1].at(2, 1) = Rgb{9, 8, 7};
    images[5] = RgbImage(1, 1, Rgb{4, 5, 6});
    StateViewChanges changes{};
    changes[1] = true;
    changes[5] = true;
    const std::vector<uint8_t> bytes = encode_views(changes, images, "tick 3.1 us");
    StateViewImages got;
    std::string status;
    EXPECT_EQ(decode_views(bytes, got, status), changes);
    EXPECT_EQ(got[1].pixels, images[1].pixels);
    EXPECT_EQ(got[5].pixels, images[5].pixels);
    EXPECT_EQ(got[0].width, 0) << "a view that did not change stays as it was";
    EXPECT_EQ(status, "tick 3.1 us");
    // Tries each shorter prefix, from no bytes to one byte short of the whole: a payload cut off
    // anywhere must be refused, not decoded in part.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        EXPECT_FALSE(
            decode_views(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut), got, status))
            << cut;
    }
}

TEST(ChannelTest, SmallPayloadsComeBackAsTheyWentOrNotAtAll) {
    const ViewPoint point{StateView::sprites, 17, 200};
    const std::optional<ViewPoint> got_point = decode_point(encode_point(point));
    ASSERT_TRUE(got_point);
    EXPECT_EQ(got_point->view, point.view);
    EXPECT_EQ(got_point->x, 17);
    EXPECT_EQ(got_point->y, 200);
    EXPECT_FALSE(decode_point({1, 0, 0, 0}));
    // The view count is one past the last valid view, so a payload of the right size still fails
    // on its value.
    EXPECT_FALSE(decode_point(encode_point({static_cast<StateView>(kStateViewCount), 0, 0})));
    const PictureToggles toggles{true, false, true, true};
    EXPECT_EQ(decode_toggles(encode_toggles(toggles)), toggles);
    EXPECT_FALSE(decode_toggles({1, 0}));

    SessionStart start;
    start.clock = HostDateTime{2099, 12, 31, 4, 23, 59, 59, 99};
    const std::optional<SessionStart> got_start = decode_session_start(encode_session_start(start));
    ASSERT_TRUE(got_start);
    EXPECT_EQ(got_start->clock, start.clock);
    // Two levels of optional: the outer one says that the payload was decoded, the inner that a
    // clock was given. A start without a clock must succeed and stay without one.
    ASSERT_TRUE(decode_session_start(encode_session_start({})));
    EXPECT_FALSE(decode_session_start(encode_session_start({}))->clock);
    EXPECT_FALSE(decode_session_start({2, 0, 0, 0}));
}

}  // namespace
}  // namespace biosrt
