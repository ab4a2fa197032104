// The panel under the page that publishing fills: a progress bar with the step being done, then
// the pages written, every warning, or the error that stopped it.
#pragma once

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
   void Finish(const std::vector<std::string>& pages, const std::vector<std::string>& warnings);
   void Fail(const QString& error);
   void Note(const QString& line);

   QStringList Lines() const;

private:
   QLabel* m_step;
   QProgressBar* m_bar;
   QListWidget* m_lines;
};

} // namespace design
