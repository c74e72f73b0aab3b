#pragma once
// The outputs of a job that writes several (an area job's polygons, their .prj and the attached "_P" and
// "_L"; a railway job's lines and stations) as one set, which owns every output under the job's name (files::OutputSet): each writer writes aside, and
// only when the job has written them all are they put in place together. A job that fails or ends first
// leaves every earlier file as it was. The questions that offer an output to the map (askToAddToMap) wait
// meanwhile and are asked once the outputs are in place, in their order.
#include <optional>
#include <string>
#include <vector>

#include "platform/files/OutputSet.h"

namespace velmora::jobs {

class JobOutputs {
public:
    // Throws RunTimeError naming the program folder and why when the set's note cannot be made there.
    JobOutputs();
    ~JobOutputs();
    JobOutputs(const JobOutputs&) = delete;
    JobOutputs& operator=(const JobOutputs&) = delete;

    // Puts the outputs in place and asks the questions that waited. Every output under the name of the
    // job's OutputPath (outputsUnderName) that the job wrote none of is removed with them, under the Yes
    // of the job's overwrite question, which named it. False when a file could not be replaced: its box
    // is shown ("ﾒｯｾｰｼﾞ", critical, naming the file), every earlier file is as it was.
    bool commit();

    // The set of a job whose one writer run writes its output at `outputPath` (a line job, a nationwide
    // point job): gathered only where a file of another output under that name stands (outputsUnderName:
    // an earlier job's "_P", "_L", stations, seasons or split tables), which its commit removes with the
    // new output. Elsewhere the writer puts its output in place itself, so that a writer killed inside
    // that commit is told by the job and its output settled at once (shapedesc::runShapeWriter), which a
    // commit in the job's own process could not be.
    static std::optional<JobOutputs> ofOneWriter(const std::string& outputPath);

    // The set of the running job that gathers its outputs, if any.
    static JobOutputs* gathering();
    // A question that waits for the commit.
    struct MapQuestion {
        std::string question;
        std::vector<std::string> paths;
        bool table = false;
    };
    void defer(MapQuestion q) { questions_.push_back(std::move(q)); }

private:
    files::OutputSet set_;
    std::vector<MapQuestion> questions_;
    JobOutputs* previous_;
};

}  // namespace velmora::jobs
