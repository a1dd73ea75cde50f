/*
 * Tests how a member's photo file is read. An accepted picture comes back as a JPEG of kPhotoWidth
 * × kPhotoHeight under 40 KiB. A refused one comes back with an empty jpeg and a message holding
 * the expected words. Each file case runs twice: once in this process, and once through the probe
 * program in a forked child, whose peak memory wait4 reports. The PhotoShape tests call readPhoto
 * on bytes directly to check camera orientation, how the crop follows the shift, and the size of a
 * large camera photo once shrunk.
 */
#include "cards/member_photo.h"
#include "picture_files.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velorina {
namespace {

using testing::pngClaiming;
using testing::twoColourPicture;
using testing::withExifOrientation;

// The most memory one reading may take, the program's own libraries included: a picture
// that claims to be huge must be refused before it is decoded.
constexpr long kPeakKilobytes = 120 * 1024;

// bytes makes the file's contents. fileName gives the file its name and extension, which need not
// match the contents. messagePart is ignored for accepted cases.
struct PictureCase {
    const char* name;
    const char* fileName;
    std::function<QByteArray()> bytes;
    bool accepted;
    const char* messagePart;  // of the refusal
};

QByteArray goodJpeg() {
    return twoColourPicture(640, 480, Qt::red, Qt::blue, "JPEG");
}

const PictureCase kCases[] = {
    {"JpegGood", "foto.jpg", goodJpeg, true, ""},
    {"PngGood", "foto.png", [] { return twoColourPicture(480, 640, Qt::red, Qt::blue, "PNG"); },
     true, ""},
    {"JpegTurnedByCamera", "camera.jpg", [] { return withExifOrientation(goodJpeg(), 6); }, true,
     ""},
    {"OnePixel", "ponto.png", [] { return twoColourPicture(1, 1, Qt::red, Qt::red, "PNG"); }, true,
     ""},
    {"JpegCutShort", "cortada.jpg", [] { return goodJpeg().left(goodJpeg().size() / 2); }, false,
     "danificada ou incompleta"},
    {"PngClaimingTenGigapixels", "enorme.png", [] { return pngClaiming(100000, 100000); }, false,
     "100000 × 100000 pontos"},
    {"TextRenamedJpg", "lista.jpg",
     [] { return QByteArray("Lista de membros da congregação\nJOSÉ DA SILVA\n"); }, false,
     "não é uma foto"},
    {"EmptyFile", "vazia.jpg", [] { return QByteArray(); }, false, "não é uma foto"},
    {"Over20Megabytes", "grande.jpg",
     [] { return goodJpeg() + QByteArray(20 * 1024 * 1024, '\0'); }, false, "mais de 20 MB"},
};

class PictureTest : public ::testing::TestWithParam<PictureCase> {
  protected:
    // The QFile is closed when this function returns, so the bytes are written to disk before the
    // caller opens the path.
    QString writePicture() {
        const QString path = folder_.filePath(QString::fromLatin1(GetParam().fileName));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GetParam().bytes());
        return path;
    }

    QTemporaryDir folder_;
};

TEST_P(PictureTest, IsKeptAsAThreeByFourPhotoOrRefusedPlainly) {
    const PictureCase& picture = GetParam();
    const PhotoReading reading = readPhotoFile(writePicture());
    ASSERT_EQ(reading.accepted, picture.accepted) << reading.message.toStdString();
    if (picture.accepted) {
        const QImage photo = QImage::fromData(reading.jpeg, "JPEG");
        EXPECT_EQ(photo.size(), QSize(kPhotoWidth, kPhotoHeight));
        // Besides its shape, the kept JPEG must stay under 40 KiB.
        EXPECT_LT(reading.jpeg.size(), 40 * 1024);
    } else {
        EXPECT_TRUE(reading.jpeg.isEmpty());
        EXPECT_TRUE(reading.message.contains(QString::fromUtf8(picture.messagePart)))
            << reading.message.toStdString();
    }
}

// The reading runs in a child process; its peak memory (ru_maxrss) stays bounded whatever
// the file claims, and it ends by itself with the same verdict.
TEST_P(PictureTest, DecodesInBoundedMemory) {
    const std::string path = writePicture().toStdString();
    // The probe program's path comes from the build as a macro.
    const std::string probe = VELORINA_PHOTO_PROBE;
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // In the child, standard output goes into the pipe and the process is replaced by the probe.
    // _exit(127) runs only if execl fails; it ends the child without running the test program's
    // exit handlers.
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        execl(probe.c_str(), probe.c_str(), path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent closes its copy of the write end, so read sees end of file once the child exits.
    close(output[1]);
    std::string said;
    char buffer[512];
    for (ssize_t got; (got = read(output[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, static_cast<size_t>(got));
    }
    close(output[0]);
    int status = 0;
    rusage usage{};
    // wait4 reaps the child and fills usage with that child's resources. ru_maxrss is its peak
    // resident size in kilobytes, compared with the 120 MiB limit.
    ASSERT_EQ(wait4(child, &status, 0, &usage), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_LT(usage.ru_maxrss, kPeakKilobytes) << "pico de memória: " << usage.ru_maxrss << " kB";
    // rfind starting at position 0 can only match at the start, so the probe's output must begin
    // with the verdict word.
    EXPECT_EQ(said.rfind(GetParam().accepted ? "aceita" : "recusada", 0), 0u) << said;
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PictureCase>& info) {
                             return std::string(info.param.name);
                         });

QRgb pixelAt(const QByteArray& jpeg, int x, int y) {
    return QImage::fromData(jpeg, "JPEG").pixel(x, y);
}

// The wide margins leave room for JPEG compression shifting the pure red and blue.
bool reddish(QRgb colour) {
    return qRed(colour) > 180 && qBlue(colour) < 80;
}

bool bluish(QRgb colour) {
    return qBlue(colour) > 180 && qRed(colour) < 80;
}

// Turned upright, the left half (red) of the camera's picture is on top.
TEST(PhotoShape, CameraOrientationIsApplied) {
    // The 640×480 source is red on the left and blue on the right. Orientation 6 turns it a
    // quarter turn, so the photo must be red near the top and blue near the bottom.
    const PhotoReading reading = readPhoto(withExifOrientation(goodJpeg(), 6));
    ASSERT_TRUE(reading.accepted);
    EXPECT_TRUE(reddish(pixelAt(reading.jpeg, 150, 20)));
    EXPECT_TRUE(bluish(pixelAt(reading.jpeg, 150, 380)));
}

// A wide picture keeps its middle; the crop moved to one end keeps that end's colour only.
TEST(PhotoShape, CropFollowsTheShift) {
    // 800×300 is much wider than a portrait photo, so only part of the width can be kept. A
    // centred crop shows both colours, red at x 20 and blue at x 280. A shift of −1 moves the crop
    // to the red end and +1 to the blue end, so one colour fills it.
    const QByteArray wide = twoColourPicture(800, 300, Qt::red, Qt::blue, "PNG");
    const PhotoReading centred = readPhoto(wide);
    ASSERT_TRUE(centred.accepted);
    EXPECT_TRUE(reddish(pixelAt(centred.jpeg, 20, 200)));
    EXPECT_TRUE(bluish(pixelAt(centred.jpeg, 280, 200)));
    const PhotoReading leftEnd = readPhoto(wide, -1.0);
    EXPECT_TRUE(reddish(pixelAt(leftEnd.jpeg, 280, 200)));
    const PhotoReading rightEnd = readPhoto(wide, 1.0);
    EXPECT_TRUE(bluish(pixelAt(rightEnd.jpeg, 20, 200)));
}

TEST(PhotoShape, APhotoOfACameraIsNearTwentyFiveKilobytes) {
    // A 3000×4000 picture full of stripes and noise saved at quality 95 gives a large file that
    // compresses poorly. After reading, the photo must still be no more than 30 KiB.
    QImage noisy(3000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < noisy.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(noisy.scanLine(y));
        for (int x = 0; x < noisy.width(); ++x) {
            line[x] = qRgb((x / 12) % 256, (y / 16) % 256, ((x + y) / 28 + (x * y) % 7) % 256);
        }
    }
    QByteArray camera;
    QBuffer buffer(&camera);
    buffer.open(QIODevice::WriteOnly);
    noisy.save(&buffer, "JPEG", 95);
    const PhotoReading reading = readPhoto(camera);
    ASSERT_TRUE(reading.accepted);
    EXPECT_LE(reading.jpeg.size(), 30 * 1024);
}

}  // namespace
}  // namespace velorina
