// Where the five default tracks live: the maker's own web site.
#pragma once

// Every default track's audio file and cover image is this base followed by its path
// ("/support/audio/audio-demo-01.mp3" and so on). Change it here and nowhere else.
inline constexpr const wchar_t* kMakerSiteBase = L"https://www.pluramusicplayer.com";
