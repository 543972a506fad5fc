/*
 * Builds the Client by giving each window slot a maker that builds its form over the desktop, with
 * three forms also taking the runtime. The constructor then gives the desktop the text measure and
 * wires the subsystems together.
 */
#include "app/client.h"

namespace app {

namespace {

// The maker of a window whose constructor takes the desktop alone.
template <class F>
std::function<std::unique_ptr<F>()> window(ui::Desktop& desktop) {
    // The maker holds the desktop by reference, so the Desktop must outlive the slot that keeps
    // it.
    return [&desktop] { return std::make_unique<F>(desktop); };
}

}  // namespace

// These lambdas capture this and read desktop and svc.runtime only when they are called.
Client::Client(const Services& services)
    : svc(services),
      MainForm([this] { return std::make_unique<table::MainForm>(desktop, svc.runtime); }),
      frmExit(window<table::ExitForm>(desktop)),
      frmOtherExit(window<table::OtherExitForm>(desktop)),
      Information(window<table::InformationForm>(desktop)),
      rule(window<table::RuleForm>(desktop)),
      frmReconnect(
          [this] { return std::make_unique<protocol::ReconnectForm>(desktop, svc.runtime); }),
      Score(window<result::ScoreForm>(desktop)),
      Hero(window<result::HeroForm>(desktop)),
      VosSet(window<media::VosSetForm>(desktop)),
      Talk(window<chat::Talk>(desktop)),
      huifu(window<chat::HuifuForm>(desktop)),
      frmBiaoqing(window<chat::BiaoqingForm>(desktop)),
      FrmGoods([this] { return std::make_unique<economy::GoodsForm>(desktop, svc.runtime); }),
      exchangeFrm(window<economy::ExchangeForm>(desktop)) {
    desktop.setMeasure(&svc.measure);
    wireSubsystems();
}

}  // namespace app
