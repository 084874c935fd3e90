/*
 * Keeps one flag for how uncaught errors are classed; the setter stores and logs it, and a statics
 * reset returns it to non-fatal. Being atomic, it may be set and read from different threads
 * without a lock.
 */
#include "sdk/appservices/CrashReporter.h"

#include <atomic>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"

namespace sdk::appservices {
namespace {
std::atomic<bool> fatalUncaught{false};
}

ENGINE_STATICS_RESET(CrashReporter) {
    CrashReporter::Reset();
}

void CrashReporter::SetReportUncaughtExceptionsAsFatal(bool fatal) {
    fatalUncaught = fatal;
    engine::Log::Info(std::string("Crash reporting: uncaught errors are reported as ") +
                      (fatal ? "fatal." : "non-fatal."));
}

bool CrashReporter::ReportUncaughtExceptionsAsFatal() {
    return fatalUncaught;
}

void CrashReporter::Reset() {
    fatalUncaught = false;
}

}  // namespace sdk::appservices
