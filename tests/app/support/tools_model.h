// The small model on which the ObjectView and ViewPoint generators' golden files are written:
// DEPT and EMP with two parallel references from EMP to DEPT and a self-reference BOSS on EMP,
// primary and unique indexes, a range and a value list, and the OV_ and VP_ attributes that give
// both tables a form and a superview (CODES has neither).
#pragma once

#include "app/support/progress_env.h"

ModelText tools_model();
