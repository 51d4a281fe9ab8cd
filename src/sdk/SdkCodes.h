#pragma once
// The two code tables of the host protocol: requests the game sends to the host activity, and the
// result codes of the host's replies. The numbers are the protocol; they never change.
#include <cstdint>

namespace game {

enum class SendAndroid : int32_t {
    InitSDK = 0,  // never sent
    Login = 1,
    Pay = 2,
    ShowInterVideo = 3,
    BannerAD = 4,
    ShowRewardedVideo = 5,
    Gift = 6,
    payOK = 7,
    Exit = 8,
    ShowSplash = 11,
    queryGameData = 12,
    OpenMoment = 13,
    HideBanner = 14,
    getBigNativeFlag = 15,  // never sent: the flag is a direct call
    hideBigNative = 16,
    checkBigNative = 17,
    OpenMoreGame = 18,
    showBigNative = 19,
    UmCustomEvent = 20,
    UmCustomEvents = 21,
    switchAccount = 22,
    onLogout = 23,
    UmRegisterEvent = 24,
    setGameArchive = 25,
    getGameArchive = 26,
    showNativeInters = 27,     // never sent
    setVibrator = 28,          // never sent
    requestChannelValue = 29,  // never sent: the value is a direct call
    getBlockedWords = 30,
    ClearGameArchive = 31,
    showHiddenVideo = 32,
    callSpecialFinc = 33,  // never sent
    ShowFloatIcon = 34,
    HideFloatIcon = 35,
    ReportEvent = 36,
    SelectmutualPush = 37,
    setUserProperty = 38,
};

enum class FromAndroid : int32_t {
    InitSDKSuccessful = 0,
    InitSDKFail = 1,
    LoginSuccess = 2,
    LoginFail = 3,
    Exit = 4,
    PayResult = 5,
    onRedeemResult = 6,
    onResult = 7,
    onResourceResult = 8,
    LogOut = 9,
    onSwitchAccount = 10,
    GameArchive = 12,
    OnSelectResult = 13,
};

}  // namespace game
