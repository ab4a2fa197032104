// Real audio files with real tags for the tests and benchmarks of adding tracks: sox makes the
// sound, TagLib writes the tags and pictures, as a tagging program would.
#pragma once

#include "support/RunCommand.h"

#include <taglib/attachedpictureframe.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <filesystem>
#include <string>
#include <vector>

struct AudioTagsToWrite {
   std::string title, artist, album;
   // Pictures in the file's order: bytes, and whether it is the front cover.
   std::vector<std::pair<std::string, bool>> pictures;
   bool id3v1Only = false; // an MP3 with only the old fixed-size tag (no pictures)
};

// Something that starts as a PNG or JPEG does, which is all a cover needs to be kept.
inline std::string TinyPng(const std::string& body)
{
   return std::string("\x89PNG\r\n\x1A\n", 8) + body;
}
inline std::string TinyJpeg(const std::string& body)
{
   return "\xFF\xD8\xFF\xE0" + body;
}

// A tenth of a second of sound in the format path's extension names (mp3, ogg or wav).
inline bool MakeSound(const std::string& path)
{
   std::filesystem::create_directories(std::filesystem::path(path).parent_path());
   return RunCommand("sox -n '" + path + "' synth 0.1 sine 440").status == 0;
}

inline TagLib::String Utf8(const std::string& text)
{
   return TagLib::String(text, TagLib::String::UTF8);
}

inline void FillTag(TagLib::Tag& tag, const AudioTagsToWrite& tags)
{
   tag.setTitle(Utf8(tags.title));
   tag.setArtist(Utf8(tags.artist));
   tag.setAlbum(Utf8(tags.album));
}

inline void AddId3v2Pictures(TagLib::ID3v2::Tag& tag, const AudioTagsToWrite& tags)
{
   for (const auto& [bytes, front] : tags.pictures) {
      auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
      frame->setPicture(TagLib::ByteVector(bytes.data(), unsigned(bytes.size())));
      frame->setType(front ? TagLib::ID3v2::AttachedPictureFrame::FrontCover
                           : TagLib::ID3v2::AttachedPictureFrame::BackCover);
      frame->setMimeType("image/png");
      tag.addFrame(frame);
   }
}

// Writes the tags into the sound file at path; false when the format is not one of these.
inline bool WriteTags(const std::string& path, const AudioTagsToWrite& tags)
{
   const std::string extension = path.substr(path.rfind('.') + 1);
   if (extension == "mp3") {
      TagLib::MPEG::File file(path.c_str());
      if (tags.id3v1Only) {
         FillTag(*file.ID3v1Tag(true), tags);
         return file.save(TagLib::MPEG::File::ID3v1);
      }
      FillTag(*file.ID3v2Tag(true), tags);
      AddId3v2Pictures(*file.ID3v2Tag(), tags);
      return file.save(TagLib::MPEG::File::ID3v2);
   }
   if (extension == "ogg") {
      TagLib::Ogg::Vorbis::File file(path.c_str());
      FillTag(*file.tag(), tags);
      for (const auto& [bytes, front] : tags.pictures) {
         auto* picture = new TagLib::FLAC::Picture;
         picture->setData(TagLib::ByteVector(bytes.data(), unsigned(bytes.size())));
         picture->setType(front ? TagLib::FLAC::Picture::FrontCover : TagLib::FLAC::Picture::BackCover);
         picture->setMimeType("image/jpeg");
         file.tag()->addPicture(picture);
      }
      return file.save();
   }
   if (extension == "wav") {
      TagLib::RIFF::WAV::File file(path.c_str());
      FillTag(*file.ID3v2Tag(), tags);
      AddId3v2Pictures(*file.ID3v2Tag(), tags);
      return file.save();
   }
   return false;
}

inline bool MakeTaggedAudio(const std::string& path, const AudioTagsToWrite& tags)
{
   return MakeSound(path) && WriteTags(path, tags);
}
