// The fixed sound table: 0..103 effects, 104 the music track. Entries 11 and 12 name the same file.
#include "core/GameSoundTable.h"

namespace {

// The position in this array is the SoundId, so the order must hold: inserting or removing a line
// in the middle shifts every later sound, and the compiler does not check the numbers at the line
// ends. To change a sound, replace the text in its slot; to add one, raise SOUND_COUNT too, and
// append it so that MUSIC_FIGHT still points at the music. More entries than SOUND_COUNT fail to
// compile, but fewer compile and leave null pointers at the end. Dropping the line of entry 12,
// for example, would make 12 play the file of 13 and leave 104 null.
const char* const SOUND_FILES[GameSoundTable::SOUND_COUNT] = {
    "soundandroid/sound_sound_anniu.ogg",          // 0
    "soundandroid/sound_sound_guanbi.ogg",         // 1
    "soundandroid/sound_sound_goumai.ogg",         // 2
    "soundandroid/sound_sound_tianjiahaoyou.ogg",  // 3
    "soundandroid/sound_sound_sanchu.ogg",         // 4
    "soundandroid/sound_sound_quxiao.ogg",         // 5
    "soundandroid/sound_sound_yaoqing.ogg",        // 6
    "soundandroid/sound_sound_shengxing.ogg",      // 7
    "soundandroid/sound_sound_lingqu.ogg",         // 8
    "soundandroid/sound_sound_fasong.ogg",         // 9
    "soundandroid/sound_sound_fanhuidating.ogg",   // 10
    "soundandroid/sound_teshu_queding.ogg",        // 11
    "soundandroid/sound_teshu_queding.ogg",        // 12
    "soundandroid/sound_teshu_nanshouji.ogg",      // 13
    "soundandroid/sound_teshu_nvshouji.ogg",       // 14
    "soundandroid/sound_teshu_nansiwang.ogg",      // 15
    "soundandroid/sound_teshu_nvsiwang.ogg",       // 16
    "soundandroid/sound_teshu_shengli.ogg",        // 17
    "soundandroid/sound_teshu_shibai.ogg",         // 18
    "soundandroid/sound_dj_zlf.ogg",               // 19
    "soundandroid/sound_dj_jsf.ogg",               // 20
    "soundandroid/sound_dj_gjf.ogg",               // 21
    "soundandroid/sound_dj_fyf.ogg",               // 22
    "soundandroid/sound_dj_syf.ogg",               // 23
    "soundandroid/sound_dj_sd.ogg",                // 24
    "soundandroid/sound_xt_bd_1.ogg",              // 25
    "soundandroid/sound_xt_bd_2.ogg",              // 26
    "soundandroid/sound_xt_xy_1.ogg",              // 27
    "soundandroid/sound_xt_xy_2.ogg",              // 28
    "soundandroid/sound_xt_ccjg_1.ogg",            // 29
    "soundandroid/sound_xt_ccjg_2.ogg",            // 30
    "soundandroid/sound_xt_xzjg_1.ogg",            // 31
    "soundandroid/sound_xt_xzjg_2.ogg",            // 32
    "soundandroid/sound_xj_hy_1.ogg",              // 33
    "soundandroid/sound_xj_hy_2.ogg",              // 34
    "soundandroid/sound_xj_bd_1.ogg",              // 35
    "soundandroid/sound_xj_bd_2.ogg",              // 36
    "soundandroid/sound_xj_dw_1.ogg",              // 37
    "soundandroid/sound_xj_dw_2.ogg",              // 38
    "soundandroid/sound_xj_zm_1.ogg",              // 39
    "soundandroid/sound_xj_zm_2.ogg",              // 40
    "soundandroid/sound_fq_attack_1.ogg",          // 41
    "soundandroid/sound_fq_attack_2.ogg",          // 42
    "soundandroid/sound_fq_move_1.ogg",            // 43
    "soundandroid/sound_mmt_attack_1.ogg",         // 44
    "soundandroid/sound_mmt_attack_2.ogg",         // 45
    "soundandroid/sound_mmt_move_1.ogg",           // 46
    "soundandroid/sound_xj_attack_1.ogg",          // 47
    "soundandroid/sound_xj_attack_2.ogg",          // 48
    "soundandroid/sound_xj_move_1.ogg",            // 49
    "soundandroid/sound_xg_attack_1.ogg",          // 50
    "soundandroid/sound_xg_move_1.ogg",            // 51
    "soundandroid/sound_xg_move_2.ogg",            // 52
    "soundandroid/sound_hd_attack_1.ogg",          // 53
    "soundandroid/sound_hd_move_1.ogg",            // 54
    "soundandroid/sound_hd_move_2.ogg",            // 55
    "soundandroid/sound_qz_attack_1.ogg",          // 56
    "soundandroid/sound_qz_move_1.ogg",            // 57
    "soundandroid/sound_wc_attack_1.ogg",          // 58
    "soundandroid/sound_wc_move_1.ogg",            // 59
    "soundandroid/sound_bl_attack_1.ogg",          // 60
    "soundandroid/sound_bl_attack_2.ogg",          // 61
    "soundandroid/sound_bl_move_1.ogg",            // 62
    "soundandroid/sound_bl_move_2.ogg",            // 63
    "soundandroid/sound_ym_attack_1.ogg",          // 64
    "soundandroid/sound_ym_move_1.ogg",            // 65
    "soundandroid/sound_td_attack_1.ogg",          // 66
    "soundandroid/sound_td_attack_2.ogg",          // 67
    "soundandroid/sound_td_move_1.ogg",            // 68
    "soundandroid/sound_hdm_attack_1.ogg",         // 69
    "soundandroid/sound_hdm_move_2.ogg",           // 70
    "soundandroid/sound_zz_attack_1.ogg",          // 71
    "soundandroid/sound_zz_move_1.ogg",            // 72
    "soundandroid/sound_xr_attack_1.ogg",          // 73
    "soundandroid/sound_xr_attack_2.ogg",          // 74
    "soundandroid/sound_xr_move_1.ogg",            // 75
    "soundandroid/sound_fks_attack_1.ogg",         // 76
    "soundandroid/sound_fks_move_1.ogg",           // 77
    "soundandroid/sound_fks_move_2.ogg",           // 78
    "soundandroid/sound_dd_attack_1.ogg",          // 79
    "soundandroid/sound_dd_attack_2.ogg",          // 80
    "soundandroid/sound_dd_move_1.ogg",            // 81
    "soundandroid/sound_dd_move_2.ogg",            // 82
    "soundandroid/sound_hlg_attack_1.ogg",         // 83
    "soundandroid/sound_hlg_attack_2.ogg",         // 84
    "soundandroid/sound_hlg_move_1.ogg",           // 85
    "soundandroid/sound_hlg_move_2.ogg",           // 86
    "soundandroid/sound_fww_attack_1.ogg",         // 87
    "soundandroid/sound_fww_attack_2.ogg",         // 88
    "soundandroid/sound_fww_move_1.ogg",           // 89
    "soundandroid/sound_fww_move_2.ogg",           // 90
    "soundandroid/sound_lzr_attack_1.ogg",         // 91
    "soundandroid/sound_lzr_move_1.ogg",           // 92
    "soundandroid/sound_dcr_attack_1.ogg",         // 93
    "soundandroid/sound_dcr_move_1.ogg",           // 94
    "soundandroid/sound_ng_attack_1.ogg",          // 95
    "soundandroid/sound_ng_move_1.ogg",            // 96
    "soundandroid/sound_getaward.ogg",             // 97
    "soundandroid/sound_star_down.ogg",            // 98
    "soundandroid/sound_star_up.ogg",              // 99
    "soundandroid/sound_dayComeSound.ogg",         // 100
    "soundandroid/sound_nightComeSound.ogg",       // 101
    "soundandroid/sound_timedown.ogg",             // 102
    "soundandroid/sound_matchok.ogg",              // 103
    "soundandroid/music_fight.mp3",                // 104
};

}  // namespace

// Looks the id up in constant data and changes nothing, so it may be called from any thread and
// gives the same text for an id every time. The result points to a string literal: it is valid for
// the whole run, may be kept without copying, and must not be freed or written to. A non-null
// result means only that the id is in range, as nothing here looks for the file on disk. Compare
// results by text and not by pointer, since whether the equal literals of 11 and 12 share one
// address is up to the compiler.
const char* GameSoundTable::fileOf(SoundId id)
{
    // SoundId is a plain int, so the compiler accepts negative and too large values and both
    // bounds are tested here, before the array is read. Id 0 gives the first file and 104 gives
    // "soundandroid/music_fight.mp3", while -1 and 105 give null. The upper bound is the same
    // constant that sizes the array, so the test follows when the table grows. Callers with an id
    // from outside must handle the null before making a std::string of it, which is undefined for
    // a null pointer.
    return id >= 0 && id < SOUND_COUNT ? SOUND_FILES[id] : nullptr;
}
