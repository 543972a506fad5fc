// The score board window: its fixed layout, its load (translucent, centred over the main
// window), dragging by its background and the glyphs that hide it.
#include "app/client.h"
#include "foundations/helpers.h"
#include "foundations/pictures.h"
#include "result/score_form.h"

namespace result {

namespace {

constexpr ui::Color kLightYellow = ui::rgb(255, 255, 128);
constexpr ui::Color kLightOrange = ui::rgb(255, 192, 128);

}  // namespace

ScoreForm::ScoreForm(ui::Desktop& desktop) : ui::Form(desktop, "Score") {
    Caption = "战绩板";
    Width = 639;
    Height = 480;

    Tou[0].Stretch = true;
    Tou[0].Move(8, 32, 45, 41);
    ui::Label& name = ID[0];
    name.Font.Name = "宋体";
    name.Font.Size = 10.5;
    name.Font.Bold = true;
    name.ForeColor = kLightYellow;
    name.BackStyle = 0;
    name.Move(56, 40, 38, 14);
    name.AutoSize = true;
    ui::ListBox& sheet = State[0];
    sheet.Font.Name = "宋体";
    sheet.Font.Size = 9;
    sheet.Font.Bold = true;
    sheet.BackColor = kLightOrange;
    sheet.Move(8, 88, 145, 326);
    Image1[0].Move(592, 8, 25, 25);

    static constexpr double kColumn[] = {8, 168, 328, 488};
    static constexpr double kName[] = {56, 216, 376, 536};
    static constexpr double kFinal[] = {7, 168, 328, 490};
    for (int s = 0; s < 4; ++s) {
        ui::Image& avatar = Tou.load(s);
        avatar.Move(kColumn[s], 32);
        avatar.Visible = true;
        ui::Label& id = ID.load(s);
        id.Move(kName[s], s == 1 ? 39 : 40);
        id.Caption = "玩家" + std::to_string(s);
        id.Visible = true;
        ui::ListBox& list = State.load(s);
        list.Move(kColumn[s], 88);
        list.Visible = true;
        ui::ListBox& last = State.load(4 + s);
        last.Move(kFinal[s], s == 2 ? 423 : 424, 145, 50);
        last.Visible = true;
    }
    // The close area, 25 x 25 as the minimise area; the window clips the two pixels past its
    // right edge.
    Image1.load(1).Move(616, 8);
    Image1[1].Visible = true;
}

void Score_Form_Load(app::Client& c, ScoreForm& f) {
    foundations::LoadResGif(c, kDesignScoreBoard, kDesignType, f);
    f.Alpha = 200;
    foundations::CentreOverMainWindow(c, f);
    f.MouseDown = [&f](int button, int, double, double) { Score_Form_MouseDown(f, button); };
    f.Image1.Click = [&f](int index) { Score_Image1_Click(f, index); };
}

void Score_Form_MouseDown(ScoreForm& f, int button) {
    if (button == ui::kLeftButton)
        f.requestDrag();
}

void Score_Image1_Click(ScoreForm& f, int) {
    f.Visible = false;
}

}  // namespace result
