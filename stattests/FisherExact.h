// Two-sided Fisher exact test of a 2 x 2 table, as R's fisher.test computes it: the sum of the
// hypergeometric probabilities of every table with the observed margins whose probability does not
// exceed the observed table's (with a relative allowance of 1e-7 for rounding). Fisher, "The
// logic of inductive inference", JRSS 98 (1935); Agresti, Categorical Data Analysis, 3.5.1.
#pragma once

// Cells a, b (first row) and c, d (second row): whole-number counts (weighted counts are truncated
// sums). Missing when a margin is empty of the whole table.
double FisherExactTwoSided(double a, double b, double c, double d);
