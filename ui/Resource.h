// The ids of the dialog templates under resources/dialogs and of their controls.
#pragma once

constexpr unsigned IDD_TRACKS = 31976;
constexpr unsigned IDD_SETTINGS = 31977;
constexpr unsigned IDD_TRACK = 31978;
constexpr unsigned IDD_LABELS = 31979;

// Tracks page.
constexpr int IDC_TRACK_LIST = 1000;
constexpr int IDC_ADD = 1001;
constexpr int IDC_EDIT = 1002;
constexpr int IDC_REMOVE = 1003;
constexpr int IDC_REMOVE_ALL = 1004;
constexpr int IDC_MOVE_UP = 1005;
constexpr int IDC_MOVE_DOWN = 1006;

// Track editor.
constexpr int IDC_FILENAME = 1010;
constexpr int IDC_BROWSE_FILENAME = 1011;
constexpr int IDC_IMAGE = 1012;
constexpr int IDC_BROWSE_IMAGE = 1013;
constexpr int IDC_TITLE = 1014;
constexpr int IDC_ARTIST = 1015;
constexpr int IDC_ALBUM = 1016;

// Settings page: colour buttons, lists, number boxes (each box's up-down is its id + 20).
constexpr int IDC_BACKGROUND_COLOR = 1101;
constexpr int IDC_CONTROLS_COLOR = 1102;
constexpr int IDC_PLAYLIST_BACKGROUND_COLOR = 1103;
constexpr int IDC_PLAYLIST_TEXT_COLOR = 1104;
constexpr int IDC_PRIMARY_COLOR = 1105;
constexpr int IDC_SECONDARY_COLOR = 1106;
constexpr int IDC_TRACK_COLOR = 1107;
constexpr int IDC_SHADOW_COLOR = 1108;
constexpr int IDC_FONT_NAME = 1110;
constexpr int IDC_FONT_SIZE = 1111;
constexpr int IDC_LAYOUT = 1112;
constexpr int IDC_PRESET = 1113;
constexpr int IDC_BORDER_WIDTH = 1120;
constexpr int IDC_BORDER_RADIUS = 1121;
constexpr int IDC_COVER_SIZE = 1122;
constexpr int IDC_COVER_RADIUS = 1123;
constexpr int IDC_PADDING = 1124;
constexpr int IDC_SPACING = 1125;
constexpr int IDC_PLAYLIST_PADDING_H = 1126;
constexpr int IDC_PLAYLIST_PADDING_V = 1127;
constexpr int IDC_CONTROL_SIZE = 1128;
constexpr int IDC_CONTROL_RADIUS = 1129;
constexpr int IDC_SHADOW_OFFSET_X = 1130;
constexpr int IDC_SHADOW_OFFSET_Y = 1131;
constexpr int IDC_SHADOW_ALPHA = 1132;
constexpr int IDC_SHADOW_BLUR = 1133;
constexpr int IDC_BREAKPOINT = 1134;
constexpr int IDC_THUMB_SIZE = 1135;
constexpr int IDC_PLAYLIST_OPACITY = 1136;
constexpr int kSpinOffset = 20;

// Labels page, in the order of the player's label fields.
constexpr int IDC_LABEL_FIRST = 1200; // IDC_LABEL_FIRST + 0 .. + 11
