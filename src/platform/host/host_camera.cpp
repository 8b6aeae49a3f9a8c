#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

#include "platform/host/viewfinder.h"
#include "platform/image/bitmap_access.h"
#include "platform/time/event_loop.h"

namespace varnelt::inline platform {
namespace {

/// The camera's frames, as Qt Multimedia delivers them to the app's thread.
class HostCamera final : public FrameSource {
public:
    explicit HostCamera(const QCameraDevice& device) : camera_(device) {
        session_.setCamera(&camera_);
        session_.setVideoSink(&sink_);
        // The sink may speak from the camera's thread; the receiver keeps the call on ours. Only the newest frame is
        // shown, and through the loop, so that the window repaints.
        QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &receiver_, [this](const QVideoFrame& frame) {
            newest_ = frame;
            if (std::exchange(framePosted_, true)) return;
            loop().post(pending([this] {
                framePosted_ = false;
                if (auto picture = BitmapAccess::adopt(std::exchange(newest_, {}).toImage())) dispatch(FRAME, *picture);
            }));
        });
        QObject::connect(&camera_, &QCamera::errorOccurred, &receiver_, [this](QCamera::Error, const QString& text) {
            loop().post(
                pending([this, error = Error{ErrorCode::Unavailable, "The camera stopped: " + text.toStdString()}] {
                    dispatch(FAILED, error);
                }));
        });
    }

    ~HostCamera() override {
        receiver_.disconnect();
        sink_.disconnect(&receiver_);
        camera_.disconnect(&receiver_);
        camera_.stop();
    }

    void start() override { camera_.start(); }

private:
    QCamera camera_;
    QMediaCaptureSession session_;
    QVideoSink sink_;
    QObject receiver_;
    QVideoFrame newest_;
    bool framePosted_ = false;
};

}  // namespace

Result<std::shared_ptr<FrameSource>> openHostCamera() {
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull()) return Error{ErrorCode::Unavailable, "No camera was found."};
    return std::shared_ptr<FrameSource>(std::make_shared<HostCamera>(device));
}

}  // namespace varnelt::inline platform
