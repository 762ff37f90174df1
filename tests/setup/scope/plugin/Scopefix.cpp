// A capture post-processing library for the tests: adds 1 to every sample
// of each channel it is given.
extern "C" void Scopefix(double* channel1, double* channel2, int samples)
{
    for (int i = 0; i < samples; ++i) {
        if (channel1)
            channel1[i] += 1.0;
        if (channel2)
            channel2[i] += 1.0;
    }
}
