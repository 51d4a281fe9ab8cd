#!/usr/bin/env python3
"""Writes the SDK test harness scenes (assets/scenes/harness/): developer screens that try every channel-SDK
operation by hand; the answers go to the log.

- "main", "ExampleAD", "ExamplePay", "ExampleGift": one topic per scene, each with a MainPanel whose
  operations the buttons call; "main" leads to the other three, and each of them back to "main".
- "SdkPanels": one canvas with four tabs (login, adverts, payment, other services), CanvasManager showing
  one panel at a time.

The game adds these scenes to its build list only while the developer keys are on (game --scene main
--dev-keys), so a player's build never reaches them or the test redeem code below, which lives only in
this data. author_content.py calls main() at the end of its own; it can also be run alone:

    python3 tools/content_harness.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from author_content import btn, call, image, label, obj, rect, text, ui, write  # noqa: E402

# The redeem code the harness sends (MainPanel's Gift, and the payment tab's input field to start with).
TEST_REDEEM_CODE = "HARNESS-TEST-0001"

# The object the iOS plugin sends its answers to (TolvIosSendMessage's object name).
IOS_CALLBACK_OBJECT = "IosZandorCallBack"

BUTTON = (240, 64)
COLUMNS = (-130, 130)
TOP_ROW = 250
ROW_STEP = 84


def camera():
    return obj("Main Camera", pos=(0, 0, -10), tag="MainCamera",
               comps=[{"type": "Camera", "backgroundColor": "#1d2633", "farClip": 50}])


def canvas(children):
    return {"name": "Canvas", "transform": {},
            "components": [{"type": "Canvas", "referenceWidth": 540, "referenceHeight": 960}, rect((540, 960))],
            "children": children}


def title(caption, subtitle):
    return [label("Title", caption, (0, 400), 40, (500, 64)),
            label("Subtitle", subtitle, (0, 350), 22, (500, 40), color="#b8c4d0")]


def grid(buttons, top=TOP_ROW, font=22):
    """Buttons (name, caption, calls, colour) two to a row, top to bottom."""
    out = []
    for i, (name, caption, calls, colour) in enumerate(buttons):
        pos = (COLUMNS[i % 2], top - (i // 2) * ROW_STEP)
        out.append(btn(name, caption, pos, calls, color=colour, box_=BUTTON, font=font, id=name))
    return out


def main_panel_call(method):
    return call(method, "MainPanel", "@MainPanel")


def topic_scene(file, caption, subtitle, buttons, redeem_code=None):
    panel = {"type": "MainPanel"}
    if redeem_code:
        panel["testRedeemCode"] = redeem_code
    rows = [(name, label_, [main_panel_call(method)], colour) for name, label_, method, colour in buttons]
    objects = [camera(), obj("MainPanel", id="MainPanel", comps=[panel])]
    if file == "main":
        # Where the iOS plugin's answers arrive; it stays across the harness's scene switches.
        objects.append(obj(IOS_CALLBACK_OBJECT, comps=[{"type": "IosZandorCallBack"}]))
    objects.append(canvas([ui("Backdrop", (0, 0), [image("#26344a")], full=True)] + title(caption, subtitle) +
                          grid(rows) + [
        ui("HarnessTip", (0, -400), [text("回答见日志 / answers go to the log", 20, "#dfe8f0"),
                                     {"type": "TipsShow"}], size=(520, 40))]))
    write("scenes/harness/%s.json" % file, {"objects": objects})


BLUE, GREEN, RED, GREY = "#3f7fbf", "#2fbf4f", "#ff5a5a", "#5a6b80"


def topic_scenes():
    topic_scene("main", "SDK 测试", "SDK test harness", [
        ("LoginBtn", "登录/Login", "Login", GREEN),
        ("AdSceneBtn", "广告/Adverts", "GoToADPanel", BLUE),
        ("PaySceneBtn", "支付/Payment", "GoToPayPanel", BLUE),
        ("GiftSceneBtn", "礼包/Gift", "GoToGiftPanel", BLUE),
        ("ExitBtn", "退出/Exit", "Exit", RED),
    ])
    topic_scene("ExampleAD", "广告", "Adverts", [
        ("BannerBtn", "横幅/Banner", "ShowBanner", BLUE),
        ("IntersBtn", "插屏/Interstitial", "ShowInters", BLUE),
        ("VideoBtn", "激励视频/Video", "ShowRewardVideo", BLUE),
        ("BackBtn", "返回/Back", "BackMainPanel", GREY),
    ])
    topic_scene("ExamplePay", "支付", "Payment", [
        ("PayBtn", "支付100/Pay 100", "Pay", GREEN),
        ("LoginBtn", "登录/Login", "Login", BLUE),
        ("BackBtn", "返回/Back", "BackMainPanel", GREY),
    ])
    topic_scene("ExampleGift", "礼包", "Gift", [
        ("GiftBtn", "兑换礼包/Redeem", "Gift", GREEN),
        ("BackBtn", "返回/Back", "BackMainPanel", GREY),
    ], redeem_code=TEST_REDEEM_CODE)


# The four-tab canvas: (tab object, caption, CanvasManager button field, panel object, panel field).
TABS = [
    ("LoginTab", "登录", "LoginButton", "LoginTabPanel", "LoginPanel"),
    ("AdsTab", "广告", "AdsButton", "AdsTabPanel", "AdsPanel"),
    ("PayTab", "支付", "PayButton", "PayTabPanel", "PayPanel"),
    ("OtherTab", "其他", "OtherMethodsButton", "OtherTabPanel", "OtherMethodsPanel"),
]

LOGIN_BUTTONS = [("LoginButton", "登录/Login"), ("LogoutButton", "登出/Logout"),
                 ("SwitchAccountButton", "切换账号/Switch")]
AD_BUTTONS = [("ShowBannerAD", "横幅/Banner"), ("HideBannerAD", "关横幅/Hide banner"),
              ("GetInterFlag", "插屏?/Inter ready?"), ("ShowInterAD", "插屏/Interstitial"),
              ("GetRewardADFlag", "视频?/Video ready?"), ("ShowRewardAD", "激励视频/Video"),
              ("GetBigNativeAD", "大图?/Native ready?"), ("ShowBigNativeAD", "大图/Big native"),
              ("GetHiddenVideoFlag", "特殊?/Hidden ready?"), ("ShowHiddenVideo", "特殊视频/Hidden")]
PAY_BUTTONS = [("PayCoin1", "购买1金币/Buy 1"), ("PayCoin5", "购买5金币/Buy 5"),
               ("ResertButton", "清零/Reset"), ("ExchangeButton", "兑换/Redeem")]
OTHER_BUTTONS = [("getQueryGameDateURL", "数据地址/Data URL"), ("setGameArchive", "存档/Save"),
                 ("getGameArchive", "读档/Load"), ("clearGameArchive", "清档/Clear"),
                 ("UmCustomEvent", "打点/Event"), ("UmCustomEvents", "多参数/Events"),
                 ("getBlockedWords", "敏感词/Words"), ("requestChannelValue", "渠道号/Channel"),
                 ("selectmutualPush", "互推/Promote")]


def panel_buttons(buttons, colour=BLUE):
    return grid([(name, caption, [], colour) for name, caption in buttons], top=TOP_ROW - 55, font=20)


def tab_panel(name, children, active):
    return ui(name, (0, 0), [], children, full=True, id=name, active=active)


def sdk_panels_scene():
    tabs = [btn(tab, caption, (-195 + 130 * i, 285), [], color=GREY, box_=(120, 56), font=24, id=tab)
            for i, (tab, caption, _, _, _) in enumerate(TABS)]
    pay_extra = [
        label("CoinSumCaption", "金币/Coins:", (-60, 20), 26, (200, 48)),
        label("CoinSum", "0", (80, 20), 32, (120, 48), color="#ffd23f", id="CoinSum"),
        ui("GetGiftInputField", (0, -60), [image("#ffffff", "panel"), {
            "type": "InputField", "text": TEST_REDEEM_CODE, "placeholder": "兑换码/Redeem code",
            "characterLimit": 32, "textComponent": "@GiftInputText"}],
           [ui("GiftInputText", (0, 0), [text("", 24, "#1d2633")], size=(360, 50), id="GiftInputText")],
           size=(380, 60), id="GetGiftInputField"),
    ]
    panels = [
        tab_panel("LoginTabPanel", panel_buttons(LOGIN_BUTTONS, GREEN), True),
        tab_panel("AdsTabPanel", panel_buttons(AD_BUTTONS), False),
        tab_panel("PayTabPanel", panel_buttons(PAY_BUTTONS, GREEN) + pay_extra, False),
        tab_panel("OtherTabPanel", panel_buttons(OTHER_BUTTONS), False),
    ]
    manager = {"type": "CanvasManager", "GamePanel": ["@" + p for _, _, _, p, _ in TABS]}
    for tab, _, button_field, panel, panel_field in TABS:
        manager[button_field] = "@" + tab
        manager[panel_field] = "@" + panel

    def fields(kind, buttons, extra=None):
        comp = {"type": kind}
        comp.update({name: "@" + name for name, _ in buttons})
        comp.update(extra or {})
        return comp

    harness = obj("SdkHarness", comps=[
        manager,
        fields("LoginPanel", LOGIN_BUTTONS),
        fields("AdsPanel", AD_BUTTONS),
        fields("PayPanel", PAY_BUTTONS, {"GetGiftInputField": "@GetGiftInputField", "CoinSum": "@CoinSum"}),
        fields("OtherPanel", OTHER_BUTTONS),
    ])
    objects = [
        camera(),
        harness,
        canvas([ui("Backdrop", (0, 0), [image("#26344a")], full=True)] +
               title("SDK 面板", "SDK panels: one tab at a time") + tabs + panels + [
            label("HarnessTip", "回答见日志 / answers go to the log", (0, -400), 20, (520, 40),
                  color="#dfe8f0")]),
    ]
    write("scenes/harness/SdkPanels.json", {"objects": objects})


def main():
    topic_scenes()
    sdk_panels_scene()


if __name__ == "__main__":
    main()
