// Runs and readings the window has replaced go on until their threads end; the window
// keeps them in a list, by number, until their end is reported.
#pragma once

#include <algorithm>
#include <vector>

// Drops the job numbered `number` from `jobs`; a number not in the list changes nothing.
template <typename JobPointer>
void DropEndedJob(std::vector<JobPointer>& jobs, unsigned number)
{
    jobs.erase(std::remove_if(jobs.begin(), jobs.end(),
                              [number](const JobPointer& job) { return job->Number() == number; }),
               jobs.end());
}
