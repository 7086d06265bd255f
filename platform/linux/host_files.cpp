// Placeholder: the command-line tools' host file door.
