// The main window: the painted frame, the table box Pic1 and the controls on it. Handlers are
// wired by the subsystems whose behaviour they are.
#pragma once

#include <memory>
#include <vector>

#include "media/gif_control.h"
#include "media/image_button.h"
#include "media/move_word.h"
#include "media/sprite_sheet.h"
#include "platform/runtime.h"
#include "ui/control_array.h"
#include "ui/form.h"
#include "ui/timer.h"
#include "ui/web_view.h"

namespace table {

// The window's own pictures: resources of the type "DESIGN", numbered apart from the
// program's numbered "GIF" pictures.
inline constexpr const char* kDesignType = "DESIGN";
enum DesignPicture {
    kDesignSkin = 1,      // the 46 x 220 frame bitmap
    kDesignIcon = 2,      // the window's icon
    kDesignClose = 3,     // 3, 4, 5: the close button normal, hover, pressed
    kDesignMinimise = 6,  // 6, 7, 8: the minimise button normal, hover, pressed
};

class MainForm : public ui::Form {
  public:
    MainForm(ui::Desktop& desktop, platform::Runtime& rt);

    // Frame controls, directly on the window; they lie beneath the table box.
    ui::Image Skin{"Skin"};  // hidden holder of the 46 x 220 frame bitmap
    ui::Image ImgIcon{"ImgIcon"};
    ui::ControlArray<ui::Image> ImgClose{*this, "ImgClose"};  // 0 the button; 1..3 its pictures
    ui::ControlArray<ui::Image> ImgMin{*this, "ImgMin"};
    ui::Label LbMove{"LbMove"};  // drag bar over the title bar
    ui::Label lcaption{"lcaption"};

    ui::PictureBox Pic1{"Pic1"};  // the table
    ui::PictureBox Pic2{"Pic2"};  // hidden holder of the 800 x 600 table picture

    // Top and bottom bars of the table.
    ui::Image imgDilan{"imgDilan"};
    ui::Image imgDinglan{"imgDinglan"};

    // Start-countdown frames and seat-change display.
    ui::ControlArray<ui::Image> Picture_ani{Pic1, "Picture_ani"};
    ui::Label LblShuffle{"LblShuffle"};
    ui::Image ImgShuffle{"ImgShuffle"};

    // Seats: avatars, VIP badges, names, coins, levels, match lines, ready marks.
    ui::ControlArray<ui::Image> Tou{Pic1, "Tou"};
    ui::ControlArray<ui::Image> img_vip{Pic1, "img_vip"};
    ui::Image img_vipshow{"img_vipshow"};
    ui::Image img_buyvip{"img_buyvip"};
    ui::Image img_vipclose{"img_vipclose"};
    ui::Image ImgJadeExch{"ImgJadeExch"};
    ui::ControlArray<ui::Image> AnNiu{Pic1, "AnNiu"};  // the toolbar
    ui::ControlArray<ui::Label> Nid{Pic1, "Nid"};
    ui::ControlArray<ui::Label> Cash{Pic1, "Cash"};
    ui::ControlArray<ui::Label> Level{Pic1, "Level"};
    ui::ControlArray<ui::Label> lbl_score{Pic1, "lbl_score"};
    ui::ControlArray<ui::Label> lbl_sort{Pic1, "lbl_sort"};
    ui::ControlArray<ui::Label> lbl_matchinfo{Pic1, "lbl_matchinfo"};
    ui::Label lbl_matchtime{"lbl_matchtime"};
    ui::Label Location{"Location"};
    ui::Image imgLocation{"imgLocation"};  // bar behind the goods, emoticon and phrase buttons
    ui::Image imgword1{"imgword1"};
    ui::Image imgword2{"imgword2"};
    ui::ControlArray<ui::Image> OK{Pic1, "OK"};
    ui::Image Bank{"Bank"};  // the goods button
    // The seats' animated emoticons, one per relative seat.
    ui::ControlArray<media::ucAniGIF> ucAni_BBQS{Pic1, "ucAni_BBQS"};

    // Panels of the room type.
    ui::PictureBox Pic_prize{"Pic_prize"};
    ui::PictureBox pic_matchinfo{"pic_matchinfo"};

    // Stakes, prizes, jade and goods (designed by economy::DesignEconomyControls): the purchase
    // panel, the stake bar's controls, the stake-rules popup, the prize-ranking panel and its
    // button, the jade task panel, the sprite-sheet controls of the own prize and the jade
    // reward (made by their first layout), and the goods button's hover mark.
    ui::PictureBox Pic_buy{"Pic_buy"};
    ui::Image Img_buy_reduce_bt{"Img_buy_reduce_bt"};
    ui::TextBox Txt_buy_num{"Txt_buy_num"};
    ui::Image Img_buy_add_bt{"Img_buy_add_bt"};
    ui::Label Lb_buy_all{"Lb_buy_all"};
    ui::Label Lb_buy_my{"Lb_buy_my"};
    ui::Image Img_buy_buy_bt{"Img_buy_buy_bt"};
    ui::ControlArray<ui::Image> img_chzhi{Pic_buy, "img_chzhi"};  // 1 and 2
    ui::Image Img_buy_close_bt{"Img_buy_close_bt"};
    ui::Image Img_yan{"Img_yan"};
    ui::TextBox Txt_chip{"Txt_chip"};
    ui::Image Img_reduce_bt{"Img_reduce_bt"};
    ui::Image Img_add_bt{"Img_add_bt"};
    ui::Image Img_chip_bt{"Img_chip_bt"};
    ui::Label Lb_mysmoke{"Lb_mysmoke"};
    ui::Image Img_buy_bt{"Img_buy_bt"};
    ui::ControlArray<ui::Label> Lb_prize{Pic_prize, "Lb_prize"};  // 0..11
    ui::PictureBox Pic_chipinfo{"Pic_chipinfo"};
    ui::Label lb_chipinfo{"lb_chipinfo"};
    ui::PictureBox Pic_prizesort{"Pic_prizesort"};
    ui::Image bt_prizesort{"bt_prizesort"};
    // The winners list's texts, six to a row: element 6 x (row - 1) + column + 1.
    ui::ControlArray<ui::Label> lb_prizesort{Pic_prizesort, "lb_prizesort"};
    ui::PictureBox Pic_Jadetask{"Pic_Jadetask"};
    ui::Label LbJadedesk{"LbJadedesk"};
    ui::Label LbJadeprize{"LbJadeprize"};
    ui::Label laJadetaskname{"laJadetaskname"};
    std::unique_ptr<media::SpriteSheet> APNG_prize;
    std::vector<std::unique_ptr<media::SpriteSheet>> APNG_prizenum;  // 0..10
    std::unique_ptr<media::SpriteSheet> APNG_Jadefinish;
    std::unique_ptr<media::SpriteSheet> APNG_JadeKuang;
    std::vector<std::unique_ptr<media::SpriteSheet>> APNG_JadeNum;

    // Detail box, kitty, declaring.
    ui::Image imgBaopai{"imgBaopai"};
    ui::Image Img_MingxiKuang{"Img_MingxiKuang"};
    ui::ControlArray<ui::Image> Img_BaopaiHS{Pic1, "Img_BaopaiHS"};
    ui::ControlArray<ui::Label> lblMingXi{Pic1, "lblMingXi"};
    ui::ControlArray<ui::Image> imgDiPai{Pic1, "imgDiPai"};
    ui::ControlArray<ui::Image> imgXianShiDiPai{Pic1, "imgXianShiDiPai"};
    ui::Image ImageGaiPai{"ImageGaiPai"};  // bury the kitty
    ui::Image ImageZhuangJia{"ImageZhuangJia"};
    ui::Image imgKanDiPai{"imgKanDiPai"};  // view the kitty
    ui::Image Img_fan{"Img_fan"};
    ui::Image Img_dyn{"Img_dyn"};
    ui::PictureBox Picture1{"Picture1"};  // the kitty pile painted as one picture, to fly
    ui::ControlArray<ui::Image> jiaozhu{Pic1, "jiaozhu"};  // declare buttons
    ui::ControlArray<ui::Image> imgJiaoZhu{Pic1, "imgJiaoZhu"};
    ui::ControlArray<ui::Image> imgDeFen{Pic1, "imgDeFen"};  // points cards taken

    // Cards of the four relative seats; cardImage0 also shows the own hand.
    ui::ControlArray<ui::Image> cardImage0{Pic1, "cardImage0"};
    ui::ControlArray<ui::Image> cardImage1{Pic1, "cardImage1"};
    ui::ControlArray<ui::Image> cardImage2{Pic1, "cardImage2"};
    ui::ControlArray<ui::Image> cardImage3{Pic1, "cardImage3"};
    ui::ControlArray<ui::Image>& cardImage(int seat);

    // Play buttons and the turn countdown.
    ui::ControlArray<ui::Image> Operation{Pic1, "Operation"};
    ui::Image Time_Img{"Time_Img"};
    ui::Label Number{"Number"};

    // Speech pictures, notices and banners.
    ui::ControlArray<ui::Image> Speak{Pic1, "Speak"};
    ui::ControlArray<ui::Label> lblTishi{Pic1, "lblTishi"};
    ui::ControlArray<ui::Label> lbfont{Pic1, "lbfont"};

    // Wealth multiplier.
    ui::Image Imgwealth{"Imgwealth"};
    ui::Label lbwealth{"lbwealth"};

    // The two one-line system-message lists under the table, the chat box and its history label.
    ui::ControlArray<ui::ListBox> Sysmsg{Pic1, "Sysmsg"};
    ui::TextBox Chat{"Chat"};
    ui::Label Lbchat{"Lbchat"};

    // Advertisement corner and the embedded pages.
    ui::Image Bird{"Bird"};
    ui::WebView WebBrowser1{"WebBrowser1"};  // the advertisement page
    ui::WebView WebBrowser2{"WebBrowser2"};  // the seat-change page
    ui::WebDocument* M_Dom = nullptr;

    ui::Timer TimerBong;
    ui::Timer TimerKeepAlive;
    ui::Timer TimerShuffle;
    ui::Timer Timer_ani;
    ui::Timer tmrJiePai;    // the pause between the deal and its animation
    ui::Timer Timerformer;  // ends the last-trick view
    ui::Timer TimerChat;    // reopens the chat send gate
    ui::Timer TimerProp;    // the props plug-in's effects clock

    // Main-window members.
    bool m_bFrameButtonsNormal = true;
    bool m_bWhisperPending = false;
    bool bBankHover = false;  // the goods button shows its hover picture
    ui::Font Font;

    // The hidden sources of the green and the blue table picture.
    ui::PictureBox pic3{"pic3"};
    ui::PictureBox pic4{"pic4"};

    // The match panels and their buttons, hidden until the match code lays them out: the match
    // list panel, the ranking panel, their openers, the slide button, the close marks (0 in the
    // ranking panel, 1 in the match panel), the page buttons (0 in the match panel, 1 in the
    // ranking panel) and the ranking's refresh button. The keys, the clicks on the table and
    // the hover restorer reach them.
    ui::PictureBox Pic_matchDetail{"Pic_matchDetail"};
    ui::PictureBox Pic_sortDetail{"Pic_sortDetail"};
    media::ImageButton ImgShowMatch{Pic1, "ImgShowMatch"};
    media::ImageButton ImgShowSort{Pic1, "ImgShowSort"};
    ui::Image ImgOpenMatchBtn{"ImgOpenMatchBtn"};
    ui::ControlArray<ui::Image> ImgCloseList{Pic_sortDetail, "ImgCloseList"};
    ui::ControlArray<ui::Image> ImgUppage{Pic_matchDetail, "ImgUppage"};
    ui::ControlArray<ui::Image> ImgDownpage{Pic_matchDetail, "ImgDownpage"};
    ui::Image ImgRefresh{"ImgRefresh"};
    // What the match panels hold (designed by matches::DesignMatchControls, laid out by
    // matches::initMatchUI): the title button, the server clock, the five list rows, the
    // detail of one match, the sign-up button and stamp, the page counters (0 in the match
    // panel, 1 in the ranking panel), the finished-round pop-up, and the ranking's lines.
    media::ImageButton ImgMatchListName{Pic_matchDetail, "ImgMatchListName"};
    ui::Label LblServerTime{"LblServerTime"};
    ui::ControlArray<ui::Image> ImgMatch{Pic_matchDetail, "ImgMatch"};
    ui::ControlArray<ui::Label> LblMathName{Pic_matchDetail, "LblMathName"};
    ui::ControlArray<ui::Label> LblMathStart{Pic_matchDetail, "LblMathStart"};
    ui::ControlArray<ui::Label> LblMathLeft{Pic_matchDetail, "LblMathLeft"};
    ui::ControlArray<ui::Label> LblMathNum{Pic_matchDetail, "LblMathNum"};
    ui::Label LblShowName{"LblShowName"};
    ui::ControlArray<ui::Label> LblShowTip{Pic_matchDetail, "LblShowTip"};
    ui::ControlArray<ui::Label> LblShowInfo{Pic_matchDetail, "LblShowInfo"};
    ui::Label LblNote{"LblNote"};
    ui::Label LblPrizeTip{"LblPrizeTip"};
    ui::ControlArray<ui::Label> LblPrizeInfo{Pic_matchDetail, "LblPrizeInfo"};
    ui::Label LblShowLeftTime{"LblShowLeftTime"};
    ui::Image ImgSign{"ImgSign"};
    ui::Image ImgShowSign{"ImgShowSign"};
    ui::ControlArray<ui::Label> LblshowPage{Pic_matchDetail, "LblshowPage"};
    ui::PictureBox LMatchShow{"LMatchShow"};
    ui::ControlArray<ui::Label> LblInfoLMatch{LMatchShow, "LblInfoLMatch"};
    ui::Label LblSortTime{"LblSortTime"};
    ui::ListBox ListSort{"ListSort"};
    ui::ControlArray<ui::Label> LblSortInfo{Pic_sortDetail, "LblSortInfo"};
    // The ranking page as drawn on the ranking panel: one text per place, name and score.
    ui::ControlArray<ui::Label> SortText{Pic_sortDetail, "SortText"};
    // The panels' drag start, in the pressed panel's pixels.
    double DragStartX = 0, DragStartY = 0;
    // The scrolling announcement line.
    media::MoveWord moveWord1;

    // The props plug-in's icons (chests and prizes) and its label (designed by
    // economy::DesignPropControls).
    ui::ControlArray<ui::Image> ImgProp{Pic1, "ImgProp"};
    ui::Label LbProp{"LbProp"};
};

}  // namespace table
