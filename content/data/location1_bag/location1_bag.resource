<?xml version="1.0" encoding="UTF-8"?>
<!-- The satchel up close: its clasp's combination lock. A click beside it closes the close-up. -->
<resources>
	<resource name="location1_bag" type="scene_resource">
		<geometry name="inside" model="location1_satchel" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 192 144 30"/>
		<geometry name="clasp" model="bag_lock" tooltip="true" local="0.6 0 0 0 0.6 0 0 0 1 320 340 20"/>
	</resource>
</resources>
