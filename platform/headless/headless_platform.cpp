// The headless platform: virtual clock, scripted input, captured frames.
