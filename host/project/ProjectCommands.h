// What the project commands share: the FILE operand, the --player option, the one path of a
// change (lock, load, select, save), and the names of a track's fields.
#pragma once

#include "host/Command.h"
#include "host/project/ProjectFile.h"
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

// The project FILE: the first operand that does not begin with "-" (so that a negative number
// such as a breakpoint may come before it), removed from operands; UsageError when there is none.
std::string TakeFileOperand(std::vector<std::string>& operands);

// The option of every command that works on one player of a project.
inline constexpr Option kPlayerOption{"--player", 0, OptionValue::Number, "ID",
                                      "the player's id, when the project holds several"};
// The player --player names, or the only one (ProjectError when that choice fails).
Player& SelectPlayer(const Project& project, const CommandContext& context);

// The one path of every command that changes a project: the project is locked from before it
// is read until this object goes, loaded from the locked file, and saved through the safe write.
// A command that fails before Save leaves the file as it was.
//
//   ProjectChange change(context, file);
//   Player& player = change.SelectPlayer(context);
//   ... change player.object's fields, CommitAsDialogOk ...
//   change.Save();
class ProjectChange {
public:
   ProjectChange(CommandContext& context, const std::string& file);
   Project& project() { return m_project; }
   Player& SelectPlayer(const CommandContext& context) { return project::SelectPlayer(m_project, context); }
   void Save() { m_project.Save(m_lock); }

private:
   ProjectLock m_lock;
   Project m_project;
};

// The fields' names of a track (see TrackRecord) in their order.
inline constexpr const auto& kTrackFieldNames = TrackRecord::kFieldNames;

// One field of a track as UTF-8, empty when the track has fewer fields.
inline std::string TrackFieldText(const CString& track, int index)
{
   return TrackRecord(track.str()).Text(static_cast<TrackRecord::Field>(index)).ToUtf8();
}

} // namespace project
