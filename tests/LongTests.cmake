# The tests that run longest, each with its time in seconds in the sanitized suite as its COST, so that
# `ctest -j` starts them first: a fresh build has no times of earlier runs, and ctest otherwise starts the
# tests in the order they were added, which leaves the minute-long job runs of the last test folders running
# alone at the end while the other cores idle. Once ctest has timed a run of its own
# (Testing/Temporary/CTestCostData.txt) it orders by those times instead.
# velmora_test calls velmora_long_test_costs with the tests it discovered, by their names as ctest knows
# them; the comment that ends the name of a test with a value parameter ("  # GetParam() = ...") is left
# out of the match.
set(velmora_long_tests
  "AreaJobRunTest.OnAFullDiskTheEarlierSetStaysWholeOrTheWholeNewSetComes" 86
  "JobRunner.AWriterKilledInItsCommitLeavesTheEarlierOrTheNewOutputWhole" 78
  "JobEnd.ASignalledJobLeavesTheEarlierOrTheNewOutputWholeAndNothingElse" 77
  "NationwideJobRun.OnAFullDiskARailwayJobLeavesTheEarlierLinesAndStationsOrGivesBothNew" 77
  "MeshJobRun.DamagedRecordsAreRefusedOrSkippedAndToldNeverWrittenAsOtherValues" 61
  "JobEnd.ASignalledAreaJobLeavesTheEarlierOrTheNewPolygonsWhole" 58
  "JobEnd.CopiesOfAJobAtOnceOverOneOutputLeaveOneWholeSet" 44
  "OutputSetJobRun.EveryOutputOfASetComesInADeepFolder" 43)
set(full_program_folder "EveryJobKind/FullProgramFolderJobRun.TheJobFailsBeforeReplacingAnythingAndItsBoxNamesTheProgramFolder")
list(APPEND velmora_long_tests
  "${full_program_folder}/Area" 60 "${full_program_folder}/PointFixed" 35 "${full_program_folder}/Line" 35
  "${full_program_folder}/Mesh" 35 "${full_program_folder}/Table" 30)
foreach(job Coastline Road Railway NationwideLine AreaLinesAndPoints AreaRepairing AreaCleaning AreaRural Catchments)
  list(APPEND velmora_long_tests
    "EveryGeometryJob/GeometryDamageJobRun.IsRefusedNamingFileAndLineOrGivesTheUndamagedOutput/${job}" 50)
endforeach()

set(record_shape "EveryJob/RecordShapeJobRun.ARecordIsReadOnlyWhenItMatchesItsLayoutAsAWhole")
set(separated_file "EveryKind/SeparatedFileJobRun.ReadsAsQuotedAndJudgesEveryRecordWhole")
list(APPEND velmora_long_tests
  "EachItem/BrokenCatalogueLine.RefusesThatItemAloneNamingFileAndLine/RiverBasins" 77
  "${record_shape}/Point" 53 "${record_shape}/LandPrice" 48
  "${separated_file}/Tab" 53 "${separated_file}/Comma" 49 "${separated_file}/LandPrice" 45
  "${separated_file}/LandPriceMerged" 45 "${separated_file}/BlockAddress" 43)

function(velmora_long_test_costs tests)
  foreach(test IN LISTS tests)
    string(REGEX REPLACE " +#.*" "" bare "${test}")
    list(FIND velmora_long_tests "${bare}" at)
    if(at GREATER_EQUAL 0)
      math(EXPR at "${at} + 1")
      list(GET velmora_long_tests ${at} seconds)
      set_tests_properties("${test}" PROPERTIES COST ${seconds})
    endif()
  endforeach()
endfunction()
