/*
 * Builds the one-line report from a publish's counts, with Counted choosing singular or plural.
 */
#include "host/publish/PublishSummary.h"

namespace {

std::string Counted(std::size_t n, const char* one, const char* many)
{
   // Only 1 takes the singular, so zero gives "0 pages".
   return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

std::string SummaryLine(const PublishResult& r)
{
   // Skipped copies and errors are mentioned only when there are some; the other counts appear
   // even at zero, so "0 warnings" is stated.
   return "published " + Counted(r.pagesWritten.size(), "page", "pages") + ", " +
          Counted(r.players, "player", "players") + ": " + Counted(r.tracksCopied, "track copied", "tracks copied") +
          ", " + Counted(r.tracksAtWebAddresses, "track left as a web address", "tracks left as web addresses") +
          " (not checked), " +
          (r.copiesSkipped == 0
               ? std::string()
               : Counted(r.copiesSkipped, "unchanged file not copied again", "unchanged files not copied again") +
                     ", ") +
          Counted(r.warnings.size(), "warning", "warnings") +
          (r.errors.empty() ? "" : ", " + Counted(r.errors.size(), "error", "errors"));
}
