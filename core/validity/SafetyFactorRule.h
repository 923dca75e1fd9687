#pragma once

namespace spoolmar {

// What is wrong with a container's safety factors, as the forms ask them (volume, then
// weight): the message id of the first bound broken, nullptr when both hold. The same
// bounds as the files' rule, so that a form never accepts what a reader refuses.
const char* safetyFactorFault(double volume, double weight);

}  // namespace spoolmar
