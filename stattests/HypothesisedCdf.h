// Distribution functions that goodness-of-fit statistics compare the empirical one against.
#pragma once

#include <cstdint>

double UniformCdf(double y, double minimum, double maximum);
double NormalCdf(double y, double mean, double stdDev);
// 1 - e^(-y / mean). A vanishing exponential (far in the tail) gives 1; MCMV::Missing() when
// the exponential cannot be formed at all.
double ExponentialCdf(double y, double mean);

// Poisson distribution function by summing the probabilities from 0 upwards. Statistics ask for
// ascending arguments, so the running sum is kept and only extended; once the remaining terms
// can no longer change it in double precision, summing stops.
class PoissonCdf {
public:
    explicit PoissonCdf(double mean);
    // P(X <= floor(y)); 0 below 0; MCMV::Missing() when a term cannot be formed.
    double operator()(double y);

private:
    void Restart();
    bool Extend(int64_t upTo);

    double mean_;
    double logMean_;
    int64_t next_ = 0;  // index of the next term to add
    double sum_ = 0.0;
    bool saturated_ = false;
    bool failed_ = false;
};
