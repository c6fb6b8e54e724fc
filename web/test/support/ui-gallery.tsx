// Every piece of the design system on one page, for the browser test (axe, the style policy) and for looking at
// both themes and window sizes. Built by e2e/browser/ui-gallery.test.ts; texts here are fixtures.
import { StrictMode, useState } from "react";
import { createRoot } from "react-dom/client";
import "../../src/styles/base.css";
import "./ui-gallery.css";
import { SaveFeedback, withSaveFeedback } from "../../src/ui/save-feedback";
import {
  Avatar,
  Badge,
  Button,
  Checkbox,
  Count,
  Dialog,
  DialogClose,
  EmptyState,
  Icon,
  IconButton,
  KeyCombo,
  Notice,
  Page,
  Panel,
  ProgressLine,
  Select,
  Sheet,
  SidebarLayout,
  Spinner,
  SplitPane,
  TextArea,
  TextField,
  Tooltip,
  VirtualList,
} from "../../src/ui";
import {
  ConfirmDialog,
  Menu,
  NavItem,
  NavSection,
  MenuCheckboxItem,
  MenuItem,
  MenuLabel,
  MenuSeparator,
  Popover,
  RadioGroup,
  SearchField,
  SegmentedControl,
  Switch,
  Tabs,
  ToastRegion,
  showToast,
} from "../../src/ui/frame";

const PEOPLE = ["Ana María López", "Jonas Berg", "Priya Natarajan", "Wei Chen", "Zoë Martin", "Łukasz Nowak"];
const ROWS = Array.from({ length: 500 }, (_, i) => ({
  id: `item-${i + 1}`,
  title: `Request ${i + 1}: ${["Update the travel policy", "Laptop for the new hire", "Invoice 2291 is overdue", "Access to the finance folder"][i % 4]}`,
  who: PEOPLE[i % PEOPLE.length]!,
}));
const PLACES = ["My queue", "Sent", "Subjects", "People", "Settings"];

function Buttons() {
  const [loading, setLoading] = useState(false);
  return (
    <Panel title="Buttons" description="Primary, secondary, ghost and danger in three sizes.">
      <div className="ui-stack">
        <div className="ui-row">
          <Button variant="primary">Send request</Button>
          <Button>Save draft</Button>
          <Button variant="ghost">Cancel</Button>
          <Button variant="danger" icon={<Icon name="trash" />}>
            Delete
          </Button>
        </div>
        <div className="ui-row">
          <Button variant="primary" size="sm">
            Small
          </Button>
          <Button size="lg" iconAfter={<Icon name="chevronDown" />}>
            Large
          </Button>
          <Button variant="primary" loading={loading} onClick={() => setLoading(true)}>
            {loading ? "Saving" : "Save"}
          </Button>
          <Button disabled>Disabled</Button>
          <Button variant="primary" disabled>
            Not ready
          </Button>
        </div>
        <div className="ui-row">
          <IconButton label="Search" icon={<Icon name="search" />} />
          <IconButton label="Pin" icon={<Icon name="pin" />} pressed />
          <IconButton label="Settings" icon={<Icon name="settings" />} variant="secondary" />
          <IconButton label="Add" icon={<Icon name="plus" />} variant="primary" size="sm" />
          <Tooltip content="Opens the shortcuts">
            <Button variant="ghost" size="sm">
              Shortcuts <KeyCombo keys={["Ctrl", "/"]} />
            </Button>
          </Tooltip>
        </div>
      </div>
    </Panel>
  );
}

function Fields() {
  const [name, setName] = useState("Ana");
  const [email, setEmail] = useState("ana@");
  const [notes, setNotes] = useState("");
  const [query, setQuery] = useState("invoice");
  const [density, setDensity] = useState("comfortable");
  const [sort, setSort] = useState("newest");
  const [on, setOn] = useState(true);
  const [checked, setChecked] = useState(false);
  const [access, setAccess] = useState("member");
  return (
    <Panel title="Fields">
      <div className="ui-stack">
        <TextField
          label="Name"
          hint="As your colleagues know you."
          value={name}
          onChange={(e) => setName(e.target.value)}
        />
        <TextField
          label="E-mail"
          type="email"
          value={email}
          onChange={(e) => setEmail(e.target.value)}
          error="Enter a complete e-mail address."
          leading={<Icon name="person" />}
        />
        <SearchField
          label="Search requests"
          placeholder="Search requests"
          value={query}
          onValueChange={setQuery}
          size="sm"
        />
        <TextArea
          label="Notes"
          optional
          autoResize
          value={notes}
          onChange={(e) => setNotes(e.target.value)}
          placeholder="Add a note"
        />
        <Select
          label="Sort by"
          value={sort}
          onChange={(e) => setSort(e.target.value)}
          options={[
            { value: "newest", label: "Newest first" },
            { value: "due", label: "Due date" },
            { value: "manual", label: "My order" },
          ]}
        />
        <Checkbox
          label="Urgent"
          description="Owners are told at once."
          checked={checked}
          onChange={(e) => setChecked(e.target.checked)}
        />
        <Switch
          label="Desktop notifications"
          description="Shown while Orvanet runs in the background."
          checked={on}
          onCheckedChange={setOn}
        />
        <RadioGroup
          label="Access"
          value={access}
          onValueChange={setAccess}
          options={[
            { value: "member", label: "Member", description: "Sees every public request." },
            { value: "collaborator", label: "Collaborator", description: "Sees only what is shared." },
            { value: "admin", label: "Administrator", disabled: true },
          ]}
        />
        <SegmentedControl
          label="Density"
          value={density}
          onValueChange={setDensity}
          options={[
            { value: "comfortable", label: "Comfortable" },
            { value: "compact", label: "Compact" },
          ]}
        />
      </div>
    </Panel>
  );
}

function Notices() {
  const [shown, setShown] = useState(true);
  return (
    <Panel title="Notices">
      <div className="ui-stack">
        <Notice tone="info" title="Working offline">
          Changes are kept on this device and sent when the connection is back.
        </Notice>
        <Notice tone="success">Your settings are saved.</Notice>
        <Notice tone="warning" title="Sign-in expires soon" actions={<Button size="sm">Sign in again</Button>} />
        {shown ? (
          <Notice
            tone="error"
            title="This reply could not be sent."
            onDismiss={() => setShown(false)}
            actions={<Button size="sm">Try again</Button>}
          >
            Your text and files are still here.
          </Notice>
        ) : null}
      </div>
    </Panel>
  );
}

function Pieces() {
  return (
    <Panel title="Badges, people and progress">
      <div className="ui-stack">
        <div className="ui-row">
          <Badge>Draft</Badge>
          <Badge tone="accent">Routed</Badge>
          <Badge tone="success">Done</Badge>
          <Badge tone="warning">Due today</Badge>
          <Badge tone="danger" strong>
            Urgent
          </Badge>
          <Badge tone="info">Shared</Badge>
          <Count value={3} />
          <Count value={12} tone="accent" label="12 new" />
          <Count value={240} tone="danger" />
        </div>
        <div className="ui-row">
          {PEOPLE.map((name, i) => (
            <Avatar
              key={name}
              name={name}
              size={i === 0 ? "lg" : "md"}
              presence={i === 0 ? "active" : i === 1 ? "away" : null}
            />
          ))}
          <Avatar name="Acme Ltd" square size="lg" />
          <Avatar name="Jonas Berg" size="sm" />
          <Avatar name="Jonas Berg" size="xs" />
        </div>
        <div className="ui-row">
          <Spinner label="Loading" />
          <Spinner size="sm" />
          <Spinner size="lg" />
          <KeyCombo keys={["Ctrl", "Enter"]} />
        </div>
        <ProgressLine label="Uploading 2 files" value={64} showLabel />
        <ProgressLine label="Opening" announce={false} />
      </div>
    </Panel>
  );
}

function Overlays() {
  const [dialog, setDialog] = useState(false);
  const [sheet, setSheet] = useState(false);
  const [archived, setArchived] = useState(true);
  const [leave, setLeave] = useState(false);
  const [tries, setTries] = useState(0);
  const [snooze, setSnooze] = useState(false);
  return (
    <Panel title="Dialogs, menus and popovers">
      <div className="ui-row">
        <Dialog
          open={dialog}
          onOpenChange={setDialog}
          title="Delete this subject?"
          description="Requests in it move to the parent subject."
          trigger={<Button>Open dialog</Button>}
          footer={
            <>
              <DialogClose asChild>
                <Button>Cancel</Button>
              </DialogClose>
              <Button variant="danger" onClick={() => setDialog(false)}>
                Delete
              </Button>
            </>
          }
        >
          <TextField label="Type the subject's name" />
        </Dialog>
        <Sheet open={sheet} onOpenChange={setSheet} title="Settings" trigger={<Button>Open sheet</Button>}>
          <div className="ui-stack">
            <TextField label="Display name" defaultValue="Ana María López" />
            <Switch label="Compact queue" checked={archived} onCheckedChange={setArchived} />
          </div>
        </Sheet>
        <Menu trigger={<Button iconAfter={<Icon name="chevronDown" />}>Actions</Button>}>
          <MenuLabel>This request</MenuLabel>
          <MenuItem icon={<Icon name="check" />} shortcut="E">
            Mark done
          </MenuItem>
          <MenuItem icon={<Icon name="clock" />} shortcut="H" onSelect={() => setSnooze(true)}>
            Snooze…
          </MenuItem>
          <MenuCheckboxItem checked={archived} onCheckedChange={setArchived}>
            Show archived
          </MenuCheckboxItem>
          <MenuSeparator />
          <MenuItem icon={<Icon name="trash" />} danger>
            Delete
          </MenuItem>
        </Menu>
        {/* Opened from a menu item: it has no trigger of its own. */}
        <Dialog open={snooze} onOpenChange={setSnooze} title="Snooze until">
          <TextField label="Date" defaultValue="Tomorrow" />
        </Dialog>
        <Popover trigger={<Button>Details</Button>} title="Routing">
          <p className="ui-muted">Sent to Finance because the text mentions an invoice.</p>
        </Popover>
        <Popover trigger={<Button>Rename</Button>} title="Rename subject" modal>
          <div className="ui-stack">
            <TextField label="New name" defaultValue="Finance" />
            <div className="ui-row ui-row--end">
              <Button variant="primary" size="sm">
                Rename
              </Button>
            </div>
          </div>
        </Popover>
        <Button
          onClick={() => showToast({ text: "Request marked done.", action: { label: "Undo", run: () => undefined } })}
        >
          Show toast
        </Button>
        <Button onClick={() => void withSaveFeedback(Promise.resolve(), "Settings saved.")}>Save settings</Button>
        <ConfirmDialog
          open={leave}
          onOpenChange={setLeave}
          title="Leave Acme Ltd?"
          description="You lose access to its requests until someone invites you again."
          confirmLabel="Leave company"
          danger
          trigger={<Button variant="danger">Leave company</Button>}
          onConfirm={async () => {
            setTries((n) => n + 1);
            if (tries === 0) throw new Error("The service could not be reached.");
          }}
        />
      </div>
    </Panel>
  );
}

function Lists() {
  const [tab, setTab] = useState("list");
  const [open, setOpen] = useState<string | null>(null);
  const row = ROWS.find((r) => r.id === open);
  return (
    <Panel title="Long list" flush>
      <Tabs
        className="gallery-tabs"
        label="List views"
        value={tab}
        onValueChange={setTab}
        tabs={[
          {
            value: "list",
            label: "All",
            extra: <Count value={ROWS.length} />,
            content: (
              <div className="gallery-list">
                <SplitPane
                  listLabel="Requests"
                  detailLabel="Request"
                  showDetail={row !== undefined}
                  list={
                    <VirtualList
                      label="Requests"
                      items={ROWS}
                      getKey={(r) => r.id}
                      estimateSize={52}
                      renderItem={(r) => (
                        <button
                          type="button"
                          className="gallery-row"
                          onClick={() => setOpen(r.id)}
                          aria-current={r.id === open || undefined}
                        >
                          <Avatar name={r.who} size="sm" decorative />
                          <span className="gallery-row__text">
                            <span className="ui-truncate">{r.title}</span>
                            <span className="ui-muted ui-truncate">{r.who}</span>
                          </span>
                        </button>
                      )}
                    />
                  }
                  detail={
                    row ? (
                      <Page
                        title={row.title}
                        level={2}
                        leading={
                          <IconButton label="Back" icon={<Icon name="arrowLeft" />} onClick={() => setOpen(null)} />
                        }
                      >
                        <p>From {row.who}.</p>
                      </Page>
                    ) : (
                      <EmptyState
                        compact
                        icon={<Icon name="inbox" size={20} />}
                        title="Nothing open"
                        description="Choose a request to read it here."
                      />
                    )
                  }
                />
              </div>
            ),
          },
          {
            value: "empty",
            label: "Empty",
            content: (
              <EmptyState
                icon={<Icon name="inbox" size={24} />}
                title="Your queue is clear"
                description="New requests for your subjects appear here."
                actions={<Button variant="primary">Write a request</Button>}
              />
            ),
          },
        ]}
      />
    </Panel>
  );
}

function Gallery() {
  const [drawer, setDrawer] = useState(false);
  const [place, setPlace] = useState(PLACES[0]!);
  return (
    <>
      <SidebarLayout
        sidebarLabel="Places"
        mainLabel="Gallery"
        sidebarOpen={drawer}
        onSidebarOpenChange={setDrawer}
        sidebar={
          <>
            <NavSection>
              {PLACES.slice(0, 3).map((p, i) => (
                <NavItem
                  key={p}
                  label={p}
                  icon={<Icon name={(["inbox", "send", "filter"] as const)[i]!} />}
                  current={p === place}
                  onClick={() => setPlace(p)}
                  count={p === "My queue" ? 8 : p === "Sent" ? 2 : 0}
                  countTone={p === "My queue" ? "accent" : "neutral"}
                  countLabel={p === "My queue" ? "8 waiting" : undefined}
                />
              ))}
            </NavSection>
            <NavSection title="Company">
              {PLACES.slice(3).map((p, i) => (
                <NavItem
                  key={p}
                  label={p}
                  icon={<Icon name={(["person", "settings"] as const)[i]!} />}
                  current={p === place}
                  onClick={() => setPlace(p)}
                />
              ))}
            </NavSection>
          </>
        }
      >
        <Page
          title="Design system"
          subtitle="Every piece in both themes"
          leading={
            <IconButton
              className="gallery-menu-button"
              label="Show places"
              icon={<Icon name="menu" />}
              onClick={() => setDrawer(true)}
            />
          }
          actions={
            <>
              <IconButton label="Search" icon={<Icon name="search" />} />
              <Button variant="primary" icon={<Icon name="plus" />}>
                New request
              </Button>
            </>
          }
        >
          <div className="gallery-grid">
            <Buttons />
            <Overlays />
            <Notices />
            <Pieces />
            <Fields />
            <Lists />
          </div>
        </Page>
      </SidebarLayout>
      <ToastRegion />
      <SaveFeedback account="gallery" />
    </>
  );
}

// The browser test shows a save confirmation while a dialog covers the gallery's buttons.
(window as unknown as { __confirmSave: () => void }).__confirmSave = () =>
  void withSaveFeedback(Promise.resolve(), "Settings saved.");

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <Gallery />
  </StrictMode>,
);
