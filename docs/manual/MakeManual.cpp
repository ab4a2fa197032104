// Turns the manual's Markdown into the PDF that sits beside the module:
//   make_manual SOURCE.md OUTPUT.pdf
// Pictures named in the Markdown are found beside the source (or in the output's folder).
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>

#include <cstdio>

int main(int argc, char** argv)
{
   if (argc != 3) {
      std::fprintf(stderr, "usage: make_manual SOURCE.md OUTPUT.pdf\n");
      return 2;
   }
   qputenv("QT_QPA_PLATFORM", "offscreen");
   QGuiApplication app(argc, argv);
   QFile source(QString::fromLocal8Bit(argv[1]));
   if (!source.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "make_manual: cannot read %s\n", argv[1]);
      return 1;
   }
   const QString output = QString::fromLocal8Bit(argv[2]);

   QTextDocument document;
   document.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 10));
   document.setDefaultStyleSheet(QStringLiteral("table { border-collapse: collapse; } td, th { padding: 3px; }"));
   const QString markdown = QString::fromUtf8(source.readAll());
   document.setMarkdown(markdown);
   // Pictures become resources of the document (after setMarkdown, which clears them); each is
   // looked up in the output folder first (the build renders the preview there), then beside
   // the source.
   const QRegularExpression picture(QStringLiteral("!\\[[^\\]]*\\]\\(([^)]+)\\)"));
   for (auto it = picture.globalMatch(markdown); it.hasNext();) {
      const QString name = it.next().captured(1);
      QImage image(QFileInfo(output).absolutePath() + QLatin1Char('/') + name);
      if (image.isNull())
         image.load(QFileInfo(source.fileName()).absolutePath() + QLatin1Char('/') + name);
      if (image.isNull()) {
         std::fprintf(stderr, "make_manual: picture %s not found\n", qPrintable(name));
         return 1;
      }
      // The text column of an A4 page with these margins is about 650 pixels at 96 dpi.
      if (image.width() > 640)
         image = image.scaledToWidth(640, Qt::SmoothTransformation);
      document.addResource(QTextDocument::ImageResource, QUrl(name), image);
   }

   QPdfWriter writer(output);
   writer.setTitle(QStringLiteral("Plura Music Player"));
   writer.setCreator(QStringLiteral("Plura Music Player"));
   writer.setPageSize(QPageSize(QPageSize::A4));
   writer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
   // At the screen's resolution the document's pixels and points mean what they mean on screen
   // (text stays vector text in the PDF). Giving the page size keeps print() from laying out a
   // copy of the document, which would lose the pictures added above.
   writer.setResolution(96);
   document.setPageSize(QSizeF(writer.width(), writer.height()));
   document.print(&writer);
   if (!QFileInfo(output).exists() || QFileInfo(output).size() == 0) {
      std::fprintf(stderr, "make_manual: nothing written to %s\n", argv[2]);
      return 1;
   }
   return 0;
}
