// The panel under the page that publishing fills: a progress bar with the step being done, then
// the publish's summary line, every warning and error, and the pages written; or the error
// that stopped it.
#pragma once

#include "host/publish/SiteWriter.h"

#include <QDockWidget>

#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QProgressBar;

namespace design {

class PublishPanel : public QDockWidget {
public:
   explicit PublishPanel(QWidget* parent);

   // Shows the panel, empty, for a publish into folder.
   void Start(const QString& folder);
   void Progress(const std::string& step, int done, int steps);
   void Finish(const PublishResult& result);
   void Fail(const QString& error);
   void Note(const QString& line);

   QString Summary() const; // the step being done, or how it ended
   QStringList Lines() const;

private:
   QLabel* m_step;
   QProgressBar* m_bar;
   QListWidget* m_lines;
};

} // namespace design
