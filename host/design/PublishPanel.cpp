/*
 * Shows the progress and outcome of a publish in a dock widget. Start resets what an earlier run
 * left, Progress updates the bar and label, and Finish or Fail writes the ending; none of these
 * others clears the list, so Start has to come first. The widgets themselves hold the state, and
 * Summary and Lines read it back from them.
 */
#include "host/design/PublishPanel.h"

#include "host/publish/PublishSummary.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QVBoxLayout>

namespace design {

PublishPanel::PublishPanel(QWidget* parent) : QDockWidget(QStringLiteral("Publishing"), parent)
{
   setObjectName(QStringLiteral("publish-panel"));
   // Closable alone leaves out moving and floating, so the dock stays where it is put.
   setFeatures(QDockWidget::DockWidgetClosable);
   auto* body = new QWidget(this);
   auto* layout = new QVBoxLayout(body);
   m_step = new QLabel(body);
   m_bar = new QProgressBar(body);
   m_bar->setObjectName(QStringLiteral("publish-progress"));
   m_lines = new QListWidget(body);
   m_lines->setObjectName(QStringLiteral("publish-messages"));
   layout->addWidget(m_step);
   layout->addWidget(m_bar);
   layout->addWidget(m_lines);
   setWidget(body);
}

void PublishPanel::Start(const QString& folder)
{
   show();
   m_lines->clear();
   // A range of 0 to 0 would make Qt show a busy indicator instead of an empty bar.
   m_bar->setRange(0, 1);
   m_bar->setValue(0);
   m_step->setText(QStringLiteral("Publishing into %1").arg(folder));
}

void PublishPanel::Progress(const std::string& step, int done, int steps)
{
   // The range is set before the value, because QProgressBar ignores a value outside its range.
   m_bar->setRange(0, steps);
   m_bar->setValue(done);
   m_step->setText(QString::fromStdString(step));
   // Publishing runs on this thread, as the module requires; let the bar show each step.
   QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void PublishPanel::Finish(const PublishResult& result)
{
   // Fills the bar whatever step was last reported, also when result holds errors.
   m_bar->setValue(m_bar->maximum());
   m_step->setText(QString::fromStdString(SummaryLine(result)));
   for (const std::string& e : result.errors)
      m_lines->addItem(QStringLiteral("error: ") + QString::fromStdString(e));
   for (const std::string& w : result.warnings)
      m_lines->addItem(QStringLiteral("warning: ") + QString::fromStdString(w));
   for (const std::string& page : result.pagesWritten)
      m_lines->addItem(QString::fromStdString(page));
}

// Leaves the bar where it stopped and keeps the lines already listed.
void PublishPanel::Fail(const QString& error)
{
   m_step->setText(QStringLiteral("Not published"));
   m_lines->addItem(QStringLiteral("error: ") + error);
}

void PublishPanel::Note(const QString& line)
{
   m_lines->addItem(line);
}

QString PublishPanel::Summary() const
{
   return m_step->text();
}

QStringList PublishPanel::Lines() const
{
   QStringList lines;
   for (int i = 0; i < m_lines->count(); ++i)
      lines << m_lines->item(i)->text();
   return lines;
}

} // namespace design
