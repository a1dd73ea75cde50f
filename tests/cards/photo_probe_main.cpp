// Reads one picture file as the member form does, in a process of its own, so that a test
// can measure the most memory the reading took. Prints "aceita <bytes> <width>x<height>" or
// "recusada <message>".
#include "cards/member_photo.h"

#include <QCoreApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        return 2;
    }
    const velorina::PhotoReading reading = velorina::readPhotoFile(QString::fromLocal8Bit(argv[1]));
    if (reading.accepted) {
        const QImage photo = QImage::fromData(reading.jpeg, "JPEG");
        std::printf("aceita %lld %dx%d\n", static_cast<long long>(reading.jpeg.size()),
                    photo.width(), photo.height());
    } else {
        std::printf("recusada %s\n", reading.message.toUtf8().constData());
    }
    return 0;
}
