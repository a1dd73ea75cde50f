#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class QPagedPaintDevice;

namespace velorina {

class DataStore;

// One member in the album of members' photos ("Álbum de membros").
struct AlbumEntry {
    QString name;
    QString birthday;  // day and month: "05/03"
    QString phone;
    QByteArray photoJpeg;  // empty: a neutral placeholder is printed
};

// The active members of congregation ("SEDE" for the church's seat) who authorised the use of their
// image, in the program's text order of their names.
std::vector<AlbumEntry> readAlbum(DataStore& store, const QString& congregation);

// Paints the album on A4 pages: the church and congregation on top, then the members four
// across and five down, each with photo, name, birthday and phone.
void paintAlbum(QPagedPaintDevice& device, const QString& title,
                const std::vector<AlbumEntry>& entries);
bool writeAlbumPdf(const QString& path, const QString& title,
                   const std::vector<AlbumEntry>& entries);

}  // namespace velorina
