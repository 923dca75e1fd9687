#pragma once
#include <QIODevice>

#include "core/io/StagedFile.h"

namespace spoolmar::report {

// A write-only device over a staged file that keeps the outcome of its writes: the first failed one, which
// writers such as QPdfWriter do not report.
class StagedFileDevice : public QIODevice {
public:
    explicit StagedFileDevice(StagedFile& file) : file_(file) {}

    const SaveResult& result() const { return result_; }
    qint64 written() const { return written_; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    StagedFile& file_;
    SaveResult result_;
    qint64 written_ = 0;
};

}  // namespace spoolmar::report
