// The client: every subsystem's state, the windows and the platform services it runs on.
// A test builds a fresh Client over fakes; there is no hidden global state.
#pragma once

#include "cards/state.h"
#include "chat/biaoqing_form.h"
#include "chat/huifu_form.h"
#include "chat/state.h"
#include "chat/talk_form.h"
#include "economy/exchange_form.h"
#include "economy/goods_form.h"
#include "economy/state.h"
#include "foundations/state.h"
#include "matches/state.h"
#include "media/state.h"
#include "media/vosset_form.h"
#include "platform/props_plugin.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/url_opener.h"
#include "protocol/reconnect_form.h"
#include "protocol/state.h"
#include "result/hero_form.h"
#include "result/score_form.h"
#include "result/state.h"
#include "table/exit_form.h"
#include "table/information_form.h"
#include "table/main_form.h"
#include "table/other_exit_form.h"
#include "table/rule_form.h"
#include "table/state.h"
#include "ui/form.h"
#include "ui/resources.h"

namespace app {

struct Services {
    platform::Runtime& runtime;
    platform::MessageBox& msgbox;
    platform::Screen& screen;
    platform::Random& random;
    platform::Socket& socket;
    platform::LobbyLink& lobby;
    platform::InstanceLock& instanceLock;
    const ui::ResourceStore& resources;
    // Sizes auto-sized labels; the desktop measures with it.
    platform::TextMeasure& measure;
    // Sound output; without one the program runs silent, as without a sound device.
    platform::Audio& audio = platform::Audio::none();
    // Downloads (pictures from an address, the catalogues' files); none in a program without a
    // network.
    platform::HttpClient& http = platform::HttpClient::none();
    // The browser the portal's pages open in; none in a program without a desktop.
    platform::UrlOpener& urls = platform::UrlOpener::none();
    // The props plug-in's library; without one the plug-in is missing.
    platform::PropsPluginLoader& plugins = platform::PropsPluginLoader::none();
};

class Client {
  public:
    explicit Client(const Services& services);
    Client(const Client&) = delete;

    Services svc;
    // Connects what one subsystem hands to another; the constructor calls it.
    void wireSubsystems();
    platform::Runtime& runtime() const { return svc.runtime; }

    ui::Desktop desktop;

    foundations::State foundations;
    cards::State cards;
    protocol::State protocol;
    table::State table;
    result::State result;
    media::State media;
    chat::State chat;
    matches::State matches;
    economy::State economy;

    // The windows, each loaded on first use.
    ui::FormSlot<table::MainForm> MainForm;
    ui::FormSlot<table::ExitForm> frmExit;
    ui::FormSlot<table::OtherExitForm> frmOtherExit;
    ui::FormSlot<table::InformationForm> Information;
    ui::FormSlot<table::RuleForm> rule;
    ui::FormSlot<protocol::ReconnectForm> frmReconnect;
    ui::FormSlot<result::ScoreForm> Score;
    ui::FormSlot<result::HeroForm> Hero;
    ui::FormSlot<media::VosSetForm> VosSet;
    ui::FormSlot<chat::Talk> Talk;
    ui::FormSlot<chat::HuifuForm> huifu;
    ui::FormSlot<chat::BiaoqingForm> frmBiaoqing;
    ui::FormSlot<economy::GoodsForm> FrmGoods;
    ui::FormSlot<economy::ExchangeForm> exchangeFrm;
};

}  // namespace app
