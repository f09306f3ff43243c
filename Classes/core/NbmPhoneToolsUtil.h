// Location, vibration and locale from the application's Java side ("com/app/tools/AppToolsUtils"), with fixed
// fallbacks and lines under the platform log tag "NbmCharge" when a method is missing.
#pragma once

class NbmPhoneToolsUtil {
public:
    // The Java int; 0 when missing.
    static int getGPSEnabled();
    // Text into out (len bytes, always terminated); unchanged when missing or null.
    static void getLoctionByGPS(char* out, int len);
    // Returns whether the Java method exists.
    static bool vibratorOpen();
    static void vibratorCancel();
    // The phone's locale text into out, as getLoctionByGPS.
    static void getPhoneLocale(char* out, int len);
};
