// What a publish did, in one line, for every place that reports a publish (the publish
// command on its standard error, the design view in its panel).
#pragma once

#include "host/publish/SiteWriter.h"

#include <string>

// "published 1 page, 2 players: 5 tracks copied, 0 tracks left as web addresses (not checked),
// 1 warning", so that a site whose tracks all stayed web addresses does not pass for one that
// plays offline. Publishing again tells how many unchanged files were left as they were
// ("3 unchanged files not copied again, " before the warnings).
std::string SummaryLine(const PublishResult& result);
