// Expands the series of a vCalendar 1.0 file with KDE's calendar core library, a
// reader of another origin, for roundtrip_series.py. Prints one JSON object a line
// for each recurring event: its summary and the start and end of every occurrence
// that starts in the window, as the wall clock of SHOW-ZONE.
//
// Usage: vcal_expand SHOW-ZONE FROM TO [--library-only] READ-ZONE FILE [READ-ZONE FILE...]
//   FROM, TO   dates (2010-01-01); the window runs from FROM's start to TO's end
//   READ-ZONE  the zone the file's local times are read in (a tz database name): the
//              library does not build a zone from the TZ and DAYLIGHT lines
//   --library-only  what the library reads alone, without the values below
//
// The library leaves two things of a file unread: the RDATE line, and every EXDATE
// value after the first when they are separated by ';', as vCalendar 1.0 separates
// them (it splits on ','). They are read here as the library reads its other times
// and handed to its recurrence, so that the rest of a series can still be compared;
// how many it missed goes to the standard error stream.

#include <KCalendarCore/Event>
#include <KCalendarCore/MemoryCalendar>
#include <KCalendarCore/VCalFormat>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <cstdio>
#include <map>
#include <string_view>
#include <vector>

namespace {

QString Wall(const QDateTime& moment, const QTimeZone& zone) {
  return moment.toTimeZone(zone).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// A value as the library's reader takes it: local times in the calendar's zone,
// a final Z for UTC.
QDateTime ValueTime(const QString& text, const QTimeZone& zone) {
  const QDate date(text.left(4).toInt(), text.mid(4, 2).toInt(), text.mid(6, 2).toInt());
  const QTime time(text.mid(9, 2).toInt(), text.mid(11, 2).toInt(), text.mid(13, 2).toInt());
  if (text.endsWith(QLatin1Char('Z'))) return QDateTime(date, time, Qt::UTC);
  return QDateTime(date, time, zone);
}

// Text of a quoted-printable value; vCalendar 1.0 writes text that way.
QString QuotedPrintable(const QString& value) {
  QByteArray bytes;
  const QByteArray raw = value.toLatin1();
  for (int i = 0; i < raw.size(); ++i) {
    if (raw[i] == '=' && i + 2 < raw.size()) {
      bool ok = false;
      const int code = raw.mid(i + 1, 2).toInt(&ok, 16);
      if (ok) {
        bytes.append(static_cast<char>(code));
        i += 2;
        continue;
      }
    }
    bytes.append(raw[i]);
  }
  return QString::fromUtf8(bytes);
}

// The RDATE and EXDATE values of each event of the file, by summary: the file
// carries no UID when the item has none.
struct DateLists {
  std::vector<QString> added, excluded;
};

std::map<QString, DateLists> ReadDateLists(const QString& path) {
  QFile file(path);
  std::map<QString, DateLists> lists;
  if (!file.open(QIODevice::ReadOnly)) return lists;
  // Quoted-printable soft line breaks join a value's lines.
  const QString text =
      QString::fromLatin1(file.readAll()).replace(QStringLiteral("=\r\n"), QString());
  DateLists current;
  QString summary;
  for (const QString& line : text.split(QStringLiteral("\r\n"))) {
    const QString value = line.mid(line.indexOf(QLatin1Char(':')) + 1);
    if (line == QLatin1String("BEGIN:VEVENT")) {
      current = DateLists();
      summary.clear();
    } else if (line.startsWith(QLatin1String("RDATE"))) {
      for (const QString& one : value.split(QLatin1Char(';'))) current.added.push_back(one);
    } else if (line.startsWith(QLatin1String("EXDATE"))) {
      for (const QString& one : value.split(QLatin1Char(';'))) current.excluded.push_back(one);
    } else if (line.startsWith(QLatin1String("SUMMARY"))) {
      summary = line.contains(QLatin1String("QUOTED-PRINTABLE")) ? QuotedPrintable(value) : value;
    } else if (line == QLatin1String("END:VEVENT")) {
      lists[summary] = current;
    }
  }
  return lists;
}

// The recurring events of one file, a JSON object a line.
bool Expand(const QString& path, const QTimeZone& readZone, const QTimeZone& showZone,
            const QDate& from, const QDate& to, bool libraryOnly, int& addedByHand,
            int& excludedByHand) {
  const KCalendarCore::MemoryCalendar::Ptr calendar(new KCalendarCore::MemoryCalendar(readZone));
  KCalendarCore::VCalFormat format;
  if (!format.load(calendar, path)) return false;
  const auto lists = libraryOnly ? std::map<QString, DateLists>() : ReadDateLists(path);
  for (const auto& event : calendar->rawEvents()) {
    if (!event->recurs()) continue;
    const auto found = lists.find(event->summary());
    if (found == lists.end()) continue;
    auto* recurrence = event->recurrence();
    for (const QString& value : found->second.added) {
      recurrence->addRDateTime(ValueTime(value, readZone));
      ++addedByHand;
    }
    for (const QString& value : found->second.excluded) {
      const QDateTime moment = ValueTime(value, readZone);
      if (recurrence->exDateTimes().contains(moment)) continue;
      if (moment.time() == QTime(0, 0) && recurrence->exDates().contains(moment.date())) continue;
      recurrence->addExDateTime(moment);
      ++excludedByHand;
    }
  }

  // The library's own expansion of each series, with the end it gives each start.
  const QDateTime begin(from, QTime(0, 0), showZone);
  const QDateTime end(to, QTime(23, 59, 59), showZone);
  for (const auto& event : calendar->rawEvents()) {
    if (!event->recurs()) continue;
    QJsonArray occurrences;
    for (const QDateTime& start : event->recurrence()->timesInInterval(begin, end))
      occurrences.append(
          QJsonArray{Wall(start, showZone), Wall(event->endDateForStart(start), showZone)});
    const QJsonObject line{{QStringLiteral("file"), path},
                           {QStringLiteral("summary"), event->summary()},
                           {QStringLiteral("allDay"), event->allDay()},
                           {QStringLiteral("occurrences"), occurrences}};
    std::printf("%s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 4;
  const bool libraryOnly = argc > 4 && std::string_view(argv[4]) == "--library-only";
  if (libraryOnly) ++first;
  if (argc < first + 2 || (argc - first) % 2 != 0) {
    std::fprintf(stderr,
                 "usage: vcal_expand SHOW-ZONE FROM TO [--library-only] "
                 "READ-ZONE FILE [READ-ZONE FILE...]\n");
    return 2;
  }
  const QTimeZone showZone(argv[1]);
  const QDate from = QDate::fromString(QString::fromLatin1(argv[2]), Qt::ISODate);
  const QDate to = QDate::fromString(QString::fromLatin1(argv[3]), Qt::ISODate);
  if (!showZone.isValid() || !from.isValid() || !to.isValid()) {
    std::fprintf(stderr, "vcal_expand: bad zone or date\n");
    return 2;
  }
  int addedByHand = 0, excludedByHand = 0;
  for (int i = first; i + 1 < argc; i += 2) {
    const QTimeZone readZone(argv[i]);
    if (!readZone.isValid()) {
      std::fprintf(stderr, "vcal_expand: bad zone %s\n", argv[i]);
      return 2;
    }
    if (!Expand(QString::fromLocal8Bit(argv[i + 1]), readZone, showZone, from, to, libraryOnly,
                addedByHand, excludedByHand)) {
      std::fprintf(stderr, "vcal_expand: %s cannot be read\n", argv[i + 1]);
      return 1;
    }
  }
  std::fprintf(stderr, "vcal_expand: added by hand: %d RDATE, %d EXDATE values\n", addedByHand,
               excludedByHand);
  return 0;
}
