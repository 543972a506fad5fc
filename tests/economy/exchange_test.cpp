// The prize-exchange window's pages and buttons, the portal's pages and the VIP popup.
#include <fstream>

#include "economy/exchange_form.h"
#include "economy/portal.h"
#include "foundations/md5.h"
#include "platform/virtual_runtime.h"
#include "stake_fixture.h"

using namespace economytest;

namespace {

class ExchangeTest : public StakeTest {
  protected:
    // Writes portal.ini in the base folder with the portal's base address and key; the password
    // pw9 goes into the membership link.
    ExchangeTest() {
        std::ofstream(base + "/portal.ini")
            << "[portal]\r\nbase=https://portal.test/\r\nkey=" << kKey << "\r\n";
        c.table.g_Password = "pw9";
    }
    static constexpr const char* kKey = "dummykey";
    economy::ExchangeForm& w() { return c.exchangeFrm(); }
    // The addresses the test client's opener was asked to open, in order.
    std::vector<std::string>& opened() { return tc.urls.opened; }
};

// The prizes fill three pages of eight, and the page caption reads current/total. Paging up on
// page 1 stays on 1, and paging down on page 3 stays on 3.
TEST_F(ExchangeTest, PagesOfEightPrizes) {
    auto& x = w();
    EXPECT_FALSE(x.Visible) << "loading does not show it";
    EXPECT_EQ(x.page.Caption.get(), "1/3");
    EXPECT_EQ(x.title1[1].Caption.get(), "手机话费-10元");
    EXPECT_EQ(x.title2[2].Caption.get(), "翡翠200个\r\n1张手机充值卡10元\r\n");
    EXPECT_EQ(x.exchangelist[8].pictureNumber(), 869);
    x.pageUp.Click();
    EXPECT_EQ(x.ExchangePage, 1);
    x.pageDown.Click();
    x.pageDown.Click();
    EXPECT_EQ(x.page.Caption.get(), "3/3");
    x.pageDown.Click();
    EXPECT_EQ(x.ExchangePage, 3);
    EXPECT_EQ(x.title1[4].Caption.get(), "高速优盘");
    EXPECT_EQ(x.exchangelist[1].pictureNumber(), 878);
    // The last page holds four prizes, so slots 5 to 8 have empty titles and no picture.
    for (int t = 5; t <= 8; ++t) {
        EXPECT_EQ(x.title1[t].Caption.get(), "");
        EXPECT_TRUE(x.exchangelist[t].picture().isNull());
        EXPECT_TRUE(x.imglist[t].Visible) << "the frames stay";
    }
}

// Opening centres the window on the main form: Left = (m.Width - 520) / 2 + m.Left. The window is
// then moved to Left 3 and closed; reopening it centres it again.
TEST_F(ExchangeTest, TableButtonTogglesTheWindowCentred) {
    auto& m = f();
    m.Left = 100;
    m.Top = 50;
    economy::ImgJadeExch_MouseUp(c);
    EXPECT_TRUE(w().Visible);
    EXPECT_DOUBLE_EQ(w().Left, (m.Width - 520) / 2 + 100);
    w().Left = 3;
    economy::ImgJadeExch_MouseUp(c);
    EXPECT_FALSE(w().Visible);
    economy::ImgJadeExch_MouseUp(c);
    EXPECT_DOUBLE_EQ(w().Left, (m.Width - 520) / 2 + 100);
}

TEST_F(ExchangeTest, DragAndHoverReset) {
    auto& x = w();
    x.Left = 10;
    x.Top = 10;
    // A press at (50, 50) and a move to (70, 40) shift the window by (+20, -10), from (10, 10) to
    // (30, 0). After the release, a move only resets the scroll picture and leaves Left at 30.
    economy::exchangeFrm_Form_MouseDown(c, 50, 50);
    economy::exchangeFrm_Form_MouseMove(c, 70, 40);
    EXPECT_DOUBLE_EQ(x.Left, 30);
    EXPECT_DOUBLE_EQ(x.Top, 0);
    economy::exchangeFrm_Form_MouseUp(c);
    economy::exchangeFrm_pageDown_MouseMove(c);
    EXPECT_EQ(x.scroll.pictureNumber(), 960);
    economy::exchangeFrm_Form_MouseMove(c, 0, 0);
    EXPECT_EQ(x.scroll.pictureNumber(), 962);
    EXPECT_DOUBLE_EQ(x.Left, 30);
}

TEST_F(ExchangeTest, ExchangeButtonOpensTheExchangePage) {
    // Opens the base address with "duihuan" added and records no secret.
    economy::exchangeFrm_exchange_MouseDown(c);
    EXPECT_EQ(opened(), std::vector<std::string>{"https://portal.test/duihuan"});
    EXPECT_TRUE(tc.urls.secret.empty()) << "no password in it";
}

TEST_F(ExchangeTest, MembershipAddressForADummyKey) {
    economy::exchangeFrm_img_buyvip_MouseDown(c);
    // The digest is the MD5 hex of name, password and key joined; "li" is the name the address
    // carries.
    const std::string digest = foundations::Md5HexOfString(std::string("li") + "pw9" + kKey);
    EXPECT_EQ(opened(), std::vector<std::string>{
                            "https://portal.test/chongzhi/member.php?l=li&z=pw9&m=" + digest});
    EXPECT_EQ(digest.size(), 32u);
    // The whole address, with its password, is also recorded in the secret list.
    EXPECT_EQ(tc.urls.secret, opened()) << "the password never stands in the opener's arguments";
}

TEST(Portal, ParametersArePercentEncodedAndTheDigestIsOverTheRawBytes) {
    const economy::PortalSettings portal{"http://p.test", "abcdefgh"};
    // Name and password are percent-encoded in the address, but the digest is taken over " a&b=",
    // "p w" and the key joined raw.
    const auto url = economy::MembershipUrl(portal, " a&b=", "p w");
    ASSERT_TRUE(url);
    EXPECT_EQ(*url, "http://p.test/chongzhi/member.php?l=%20a%26b%3D&z=p%20w&m=" +
                        foundations::Md5HexOfString(" a&b=p wabcdefgh"));
    const auto chinese = economy::MembershipUrl(portal, "李", "x");
    ASSERT_TRUE(chinese);
    // This name is encoded as two bytes, not the three UTF-8 bytes that PercentEncode gives.
    EXPECT_EQ(chinese->substr(0, chinese->find("&z=")),
              "http://p.test/chongzhi/member.php?l=%C0%EE");
    EXPECT_FALSE(economy::MembershipUrl(portal, "   ", "x")) << "a name of blanks opens nothing";
    EXPECT_FALSE(economy::MembershipUrl({"http://p.test", ""}, "li", "x")) << "no key, no link";
}

TEST_F(ExchangeTest, NoPortalSettingsOpensNothing) {
    std::filesystem::remove(base + "/portal.ini");
    economy::exchangeFrm_exchange_MouseDown(c);
    economy::exchangeFrm_img_buyvip_MouseDown(c);
    EXPECT_TRUE(opened().empty());
}

TEST_F(ExchangeTest, OnlyHttpPortalsOpen) {
    // A base address with the file scheme is refused, so nothing opens.
    std::ofstream(base + "/portal.ini") << "[portal]\r\nbase=file:///etc\r\nkey=abc\r\n";
    economy::exchangeFrm_exchange_MouseDown(c);
    EXPECT_TRUE(opened().empty());
}

TEST_F(ExchangeTest, VipPopupShowsTheLevelPicture) {
    c.foundations.Detail[2].vip = 3;
    c.foundations.Detail[1].vip = 6;
    // The popup's picture follows the level of the clicked seat: level 3 gives 758 and level 6
    // gives 761.
    economy::img_vip_Click(c, 2);
    EXPECT_TRUE(f().img_vipshow.Visible);
    EXPECT_EQ(f().img_vipshow.pictureNumber(), 758);
    economy::img_vip_Click(c, 1);
    EXPECT_EQ(f().img_vipshow.pictureNumber(), 761);
    economy::img_buyvip_MouseMove(c);
    EXPECT_EQ(f().img_buyvip.pictureNumber(), 703);
    economy::img_vipshow_MouseMove(c);
    EXPECT_EQ(f().img_buyvip.pictureNumber(), 702);
    // The click opens one address, also recorded as a secret, and leaves the hover picture on the
    // button.
    economy::img_buyvip_Click(c);
    EXPECT_EQ(opened().size(), 1u);
    EXPECT_EQ(tc.urls.secret, opened());
    EXPECT_EQ(f().img_buyvip.pictureNumber(), 703);
    economy::img_vipclose_Click(c);
    EXPECT_FALSE(f().img_vipshow.Visible);
    c.foundations.Detail[0].vip = 7;
    // Seat 0 at level 7 shows no popup.
    economy::img_vip_Click(c, 0);
    EXPECT_FALSE(f().img_vipshow.Visible);
}

TEST_F(ExchangeTest, RechargeButtonOpensItsPageOncePerHover) {
    // A second click with no hover in between opens nothing. After a hover, button 1 opens again,
    // and button 2 opens its own page, making three in all.
    economy::img_chzhi_Click(c, 1);
    economy::img_chzhi_Click(c, 1);
    EXPECT_EQ(opened(), std::vector<std::string>{"https://portal.test/netpay/netpaylog.php"});
    economy::img_chzhi_MouseMove(c, 1);
    economy::img_chzhi_Click(c, 1);
    economy::img_chzhi_Click(c, 2);
    EXPECT_EQ(opened().size(), 3u);
    EXPECT_EQ(opened().back(), "https://portal.test/alipay");
}

}  // namespace

namespace {

TEST(UrlOpener, OnlyHttpAddressesAreHandedToTheDesktop) {
    // Each of these is refused: non-web schemes, a blank inside the address, no host, a leading
    // option, or empty text. The none() opener refuses even a valid address.
    platform::VirtualRuntime rt;
    platform::XdgUrlOpener opener(rt);
    for (const char* url :
         {"file:///etc/passwd", "javascript:alert(1)", "http://a b", "https://", "-x http://a", ""})
        EXPECT_FALSE(opener.open(url)) << url;
    EXPECT_FALSE(platform::UrlOpener::none().open("https://portal.test/"));
}

}  // namespace
