// Placeholder: replaced by the plain transcription of the strength.
