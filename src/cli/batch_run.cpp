/*
 * Runs a batch: it checks the output options, makes the folder, collects the inputs and their
 * output names, then converts pictures on a small pool of threads. Each worker takes the next job
 * index from a shared atomic counter and runs the single-picture function on its own copies of the
 * options and streams, so the report is the only shared state, behind its own lock. The exit
 * status is success when every picture succeeds, the long-line code when every failure has that
 * code, and the input/output code otherwise.
 */
#include "cli/batch_run.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

#include "cli/batch_inputs.h"
#include "cli/batch_outputs.h"
#include "cli/batch_report.h"
#include "common/shown_name.h"
#include "engine/convert_picture.h"

namespace {

// Pictures converted at once, at most: each holds its decoded pixels while it runs.
constexpr int kMostPicturesAtOnce = 8;

std::string Quoted(const std::string& name)
{
    return "'" + ShownName(name) + "'";
}

int Report(CliStreams& io, const std::string& problem, int exitCode)
{
    io.err << kProgramName << ": " << problem << "\n";
    io.err.flush();
    return exitCode;
}

int UsageProblem(CliStreams& io, const std::string& problem)
{
    return Report(io, problem + "; see '" + kProgramName + " --help'", kExitUsage);
}

// Makes `folder` when it is missing (not its parents); the problem, or empty.
std::string MakeFolder(const std::string& folder)
{
    std::error_code error;
    // The error is judged only after the result is checked: a folder that already exists is fine,
    // and anything else in its place gets its own message.
    std::filesystem::create_directory(folder, error);
    if (std::filesystem::is_directory(folder))
        return std::string();
    if (!error && std::filesystem::exists(folder))
        return Quoted(folder) + " is not a folder";
    return "cannot make the folder " + Quoted(folder) + (error ? ": " + error.message() : std::string());
}

std::string InFolder(const std::string& folder, const std::string& name)
{
    // Avoids a doubled slash when the folder was given as "out/".
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// What the batch's settings are for one picture.
struct PictureJob {
    const BatchPicture* picture;
    std::string output;
};

// Runs one picture on the calling thread and reports it. Returns its exit status.
int RunOne(const CliOptions& shared, const PictureJob& job, int threads, PictureRun runPicture,
           BatchReport& report)
{
    // An entry that names no picture is reported as failed, and nothing is run for it.
    if (!job.picture->problem.empty()) {
        report.PictureDone(job.picture->path, job.output, true, std::string(kProgramName) + ": " + job.picture->problem);
        return kExitInputOutput;
    }
    // Each run gets one input and one output, no folder or list settings, and its share of the
    // threads.
    CliOptions options = shared;
    options.imagePath = job.picture->path;
    options.imagePaths = {job.picture->path};
    options.outputPath = job.output;
    options.outputDir.clear();
    options.filesFrom.clear();
    options.workerThreads = threads;
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    CliStreams io{in, out, err};
    // An exception that escapes the run counts as an input/output failure, and its text is
    // reported with the picture.
    int code = kExitInputOutput;
    try {
        code = runPicture(options, io);
    } catch (const std::exception& exception) {
        err << kProgramName << ": " << exception.what() << "\n";
    }
    report.PictureDone(job.picture->path, job.output, code != kExitSuccess, err.str());
    return code;
}

} // namespace

bool IsBatch(const CliOptions& options)
{
    // Several pictures, a --files0-from list or an output folder each make a batch, including a
    // single picture with -o naming an existing folder.
    return options.imagePaths.size() > 1 || !options.filesFrom.empty() || !BatchFolder(options).empty();
}

int RunBatch(const CliOptions& options, CliStreams& io, PictureRun runPicture)
{
    if (!options.outputDir.empty() && !options.outputPath.empty())
        return UsageProblem(io, "--output and --output-dir both say where to write: choose one");
    const std::string folder = BatchFolder(options);
    if (folder.empty())
        return UsageProblem(io, NoFolderProblem(options.imagePaths));
    const std::string folderProblem = MakeFolder(folder);
    if (!folderProblem.empty())
        return Report(io, folderProblem, kExitInputOutput);
    const BatchInputs inputs = ReadBatchInputs(options.imagePaths, options.filesFrom, io.in);
    if (!inputs.error.empty())
        return Report(io, inputs.error, kExitInputOutput);

    std::vector<std::string> paths;
    for (const BatchPicture& picture : inputs.pictures)
        paths.push_back(picture.path);
    const std::vector<std::string> names = BatchFileNames(paths, BatchExtension(options));
    // names[i] matches inputs.pictures[i] because BatchFileNames keeps the order; jobs point into
    // inputs, which outlives every worker.
    std::vector<PictureJob> jobs;
    for (size_t i = 0; i < inputs.pictures.size(); ++i)
        jobs.push_back({&inputs.pictures[i], InFolder(folder, names[i])});

    // Pictures side by side, each on one thread, use the cores better than one picture at a
    // time on all of them; fewer pictures than cores share the cores out.
    const int cores = std::max(AllCores(), 1);
    const size_t most = static_cast<size_t>(std::min(cores, kMostPicturesAtOnce));
    // With 16 cores and 3 jobs, most is 8, there are 3 workers and each run gets 5 threads; with 4
    // cores and 20 jobs, 4 workers get 1 thread each. An empty job list still gives one worker,
    // which finds nothing to do.
    const int workers = static_cast<int>(std::clamp<size_t>(jobs.size(), 1, most));
    const int threadsEach = std::max(1, cores / workers);

    BatchReport report(io, jobs.size(), options.quiet);
    std::atomic<size_t> next{0};
    std::atomic<bool> anyFailed{false};
    std::atomic<bool> onlyLongLines{true};
    auto work = [&] {
        // next++ hands each index to exactly one worker, and an index past the end stops that
        // worker.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            const int code = RunOne(options, jobs[i], threadsEach, runPicture, report);
            if (code != kExitSuccess) {
                anyFailed = true;
                if (code != kExitLineTooLong)
                    onlyLongLines = false;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int i = 1; i < workers; ++i)
        threads.emplace_back(work);
    // The calling thread is one of the workers, so only workers - 1 threads are started.
    work();
    for (std::thread& thread : threads)
        thread.join();
    report.Finish();
    if (!anyFailed)
        return kExitSuccess;
    return onlyLongLines ? kExitLineTooLong : kExitInputOutput;
}
