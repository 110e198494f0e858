# Read by ctest once the test programs have listed their tests: the tests that
# take longest start first, so that none of them starts last and holds the
# whole run up alone. A scan that finds nothing, or lists all it finds, waits
# out all 66 deadlines: about a minute. A name no longer there is passed over.
set_tests_properties(
  CtlScan.AllListsEverySettingThatAnswered_PtyCannotTellParity
  CtlScan.NoGatewayAnswersAnySetting
  PROPERTIES COST 1000)
