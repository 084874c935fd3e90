#pragma once

namespace sdk::appservices {

// The crash reporter's switches. The stand-in keeps and logs them; reports themselves stay in
// the app's log.
class CrashReporter {
public:
    // Uncaught errors are reported as fatal crashes rather than as non-fatal events.
    static void SetReportUncaughtExceptionsAsFatal(bool fatal);
    static bool ReportUncaughtExceptionsAsFatal();
    static void Reset();
};

}  // namespace sdk::appservices
