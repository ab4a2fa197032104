// What an audio file says about itself: the texts of its tags and its embedded cover picture.
//
// The host reads ID3v1 and ID3v2 (MP3, WAV, AIFF), Vorbis comments (Ogg Vorbis, Opus, FLAC) and
// MP4 atoms (M4A) through TagLib, which only AudioTags.cpp sees. A file TagLib does not know,
// or cannot read, simply has no tags.
#pragma once

#include <string>
#include <vector>

namespace tags {

struct Picture {
   std::vector<unsigned char> bytes;
   const char* extension = nullptr; // "jpg", "png", "gif", "webp" or "bmp", by the bytes themselves
};

struct AudioTags {
   std::string title, artist, album; // UTF-8; empty where the file has none
   Picture cover;                    // the front cover, else the first picture a browser can show; no bytes if none
};

// The tags of the file at path (its bytes as given).
AudioTags ReadAudioTags(const std::string& path);

// The extension of a picture a browser shows, known by its first bytes, or null.
const char* PictureExtension(const unsigned char* data, std::size_t size);

} // namespace tags
