// Tags through TagLib: the texts through FileRef, pictures from each container's own frames.
#include "host/tags/AudioTags.h"

#include <taglib/aifffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tag.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <cstring>

namespace tags {

namespace {

// A tag's text as it can stand in a track: "|" separates a track's fields and has no escape,
// and a control character has no place in a title.
std::string TrackText(const TagLib::String& text)
{
   std::string utf8 = text.to8Bit(true);
   for (char& c : utf8) {
      if (c == '|')
         c = '/';
      else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
         c = ' ';
   }
   return utf8;
}

// Candidates in the file's order; the front cover wins, else the first one a browser shows.
struct Choice {
   Picture picture;
   bool front = false;

   void Offer(const TagLib::ByteVector& data, bool isFront)
   {
      if (front || (picture.extension && !isFront))
         return;
      const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
      const char* extension = PictureExtension(bytes, data.size());
      if (!extension)
         return;
      picture.bytes.assign(bytes, bytes + data.size());
      picture.extension = extension;
      front = isFront;
   }
};

void FromId3v2(TagLib::ID3v2::Tag* tag, Choice& choice)
{
   if (!tag)
      return;
   for (TagLib::ID3v2::Frame* frame : tag->frameList("APIC"))
      if (auto* apic = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame))
         choice.Offer(apic->picture(), apic->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover);
}

void FromFlacPictures(const TagLib::List<TagLib::FLAC::Picture*>& pictures, Choice& choice)
{
   for (const TagLib::FLAC::Picture* picture : pictures)
      choice.Offer(picture->data(), picture->type() == TagLib::FLAC::Picture::FrontCover);
}

void FromXiph(TagLib::Ogg::XiphComment* comment, Choice& choice)
{
   if (comment)
      FromFlacPictures(comment->pictureList(), choice);
}

Picture CoverOf(TagLib::File* file)
{
   Choice choice;
   if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file))
      FromId3v2(mpeg->ID3v2Tag(), choice);
   else if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file)) {
      FromFlacPictures(flac->pictureList(), choice);
      FromXiph(flac->xiphComment(), choice);
   } else if (auto* vorbis = dynamic_cast<TagLib::Ogg::Vorbis::File*>(file))
      FromXiph(vorbis->tag(), choice);
   else if (auto* opus = dynamic_cast<TagLib::Ogg::Opus::File*>(file))
      FromXiph(opus->tag(), choice);
   else if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(file)) {
      // An MP4 cover has no kind; the first is the cover.
      if (mp4->tag() && mp4->tag()->contains("covr"))
         for (const TagLib::MP4::CoverArt& art : mp4->tag()->item("covr").toCoverArtList())
            choice.Offer(art.data(), true);
   } else if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(file))
      FromId3v2(wav->ID3v2Tag(), choice);
   else if (auto* aiff = dynamic_cast<TagLib::RIFF::AIFF::File*>(file))
      FromId3v2(aiff->tag(), choice);
   return std::move(choice.picture);
}

} // namespace

const char* PictureExtension(const unsigned char* data, std::size_t size)
{
   const auto starts = [&](const char* magic, std::size_t length, std::size_t at = 0) {
      return size >= at + length && std::memcmp(data + at, magic, length) == 0;
   };
   if (starts("\xFF\xD8\xFF", 3))
      return "jpg";
   if (starts("\x89PNG\r\n\x1A\n", 8))
      return "png";
   if (starts("GIF87a", 6) || starts("GIF89a", 6))
      return "gif";
   if (starts("RIFF", 4) && starts("WEBP", 4, 8))
      return "webp";
   if (starts("BM", 2) && size > 14)
      return "bmp";
   return nullptr;
}

AudioTags ReadAudioTags(const std::string& path)
{
   AudioTags result;
   // Audio properties would mean reading into the stream; only the tags are wanted.
   const TagLib::FileRef ref(path.c_str(), false);
   if (ref.isNull())
      return result;
   if (const TagLib::Tag* tag = ref.tag()) {
      result.title = TrackText(tag->title());
      result.artist = TrackText(tag->artist());
      result.album = TrackText(tag->album());
   }
   result.cover = CoverOf(ref.file());
   return result;
}

} // namespace tags
