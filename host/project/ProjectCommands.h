// Small helpers the project commands share: the FILE argument, the --player option, and the
// names of a track's fields.
#pragma once

#include "host/Command.h"
#include "platform/afx/StringFunctions.h"
#include "rules/TrackRecord.h"

#include <optional>
#include <string>
#include <vector>

namespace project {

// An empty project name is a typing slip, refused before anything is opened.
inline void RequireFileName(const std::string& file)
{
   if (file.empty())
      throw UsageError("the project FILE cannot be an empty name");
}

// Removes and returns the first argument that is not an option; UsageError when there is none.
inline std::string TakeFileArgument(std::vector<std::string>& args)
{
   for (std::size_t i = 0; i < args.size(); ++i)
      if (args[i].empty() || args[i][0] != '-') {
         RequireFileName(args[i]);
         std::string file = args[i];
         args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
         return file;
      }
   throw UsageError("a project FILE is needed");
}

inline std::optional<int> TakePlayerOption(std::vector<std::string>& args)
{
   if (auto id = TakeOption(args, "--player"))
      return ParseInt(*id, "--player");
   return std::nullopt;
}

// The fields' names of a track (see TrackRecord) in their order.
inline constexpr const auto& kTrackFieldNames = TrackRecord::kFieldNames;

// One field of a track as UTF-8, empty when the track has fewer fields.
inline std::string TrackFieldText(const CString& track, int index)
{
   return TrackRecord(track.str()).Text(static_cast<TrackRecord::Field>(index)).ToUtf8();
}

} // namespace project
