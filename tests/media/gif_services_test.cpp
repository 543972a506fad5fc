// A GIF control on the client's services: its timers run on the client's runtime and it
// downloads through the client's HTTP service.
#include "media/gif_services.h"

#include <gtest/gtest.h>

#include "gif_test_anim.h"
#include "support/test_client.h"

TEST(GifServices, AControlPlaysAndDownloadsThroughTheClient) {
    TestClient tc;
    media::ucAniGIF gif("ucAni");
    gif.Move(0, 0, 65, 65);
    media::attachGifControl(tc.client, gif);
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(giftest::frames(3, 85, 85)));
    tc.rt.advance(20);
    EXPECT_EQ(gif.Action(), 1);
    tc.rt.advance(100);
    EXPECT_EQ(gif.state().CurrentFrame, 2);
    gif.LoadAnimatedGIF_Remote("http://pictures.example/a.gif");
    ASSERT_EQ(tc.http.calls.size(), 1u);
    tc.http.succeed(giftest::frames(2, 30, 30));
    tc.rt.pump();
    EXPECT_EQ(gif.FrameCount(), 2);
}
